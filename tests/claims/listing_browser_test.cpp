// The HTML report opened in a headless browser: claim data that looks like markup shows as text and never runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "base/fileio.h"
#include "claims/claim_fixtures.h"
#include "claims/listing.h"
#include "support/temp_dir.h"

namespace edi::claims::test {
namespace {

// The browser on this machine, or "" (the test is skipped then).
std::string findBrowser() {
    for (const char* name : {"chromium", "chromium-browser"}) {
        std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) return name;
    }
    return {};
}

TEST(ClaimListingBrowser, HtmlReportShowsMarkupInClaimDataAsText) {
    const std::string browser = findBrowser();
    if (browser.empty()) GTEST_SKIP() << "chromium not installed";
    std::vector<std::string> segs = dental837();
    for (std::string& s : segs)
        if (s == "NM1*IL*1*TOOTHY*TOM****MI*D1")
            s = "NM1*IL*1*<script>document.title='RAN'</script>*<img src=x onerror=alert(1)>"
                "****MI*D1";
    auto f = loadSegments(segs);
    ClaimData data(f->store, f->index, f->store.size(), f->delims);
    edi::test::ScriptPlatform port;
    const std::string html = claimListing(port, data, 101, {}, {"5010", "report.x12", false});
    edi::test::TempDir dir;
    const std::string page = (dir.path() / "report.htm").string();
    ASSERT_TRUE(writeFileAtomic(page, "<HTML><BODY>" + html + "</BODY></HTML>"));

    // The path is the test's own temporary folder; the DOM after the page has loaded (and any script has run).
    // No network: the flags keep the browser from reaching out at start-up; the run is bounded in time.
    const std::string cmd = "timeout 120 " + browser +
                            " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                            " --disable-background-networking --disable-component-update --disable-sync"
                            " --user-data-dir='" +
                            (dir.path() / "profile").string() + "' --dump-dom 'file://" + page + "' 2>/dev/null";
    std::string dom;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) dom.append(buf, n);
        pclose(p);
    }
    ASSERT_FALSE(dom.empty()) << "the browser printed nothing";
    EXPECT_EQ(dom.find("<title>RAN</title>"), std::string::npos) << "a script in claim data ran";
    EXPECT_EQ(dom.find("<script"), std::string::npos);
    EXPECT_EQ(dom.find("<img"), std::string::npos);
    EXPECT_NE(dom.find("&lt;script&gt;document.title='RAN'&lt;/script&gt;"), std::string::npos) << dom;
}

}  // namespace
}  // namespace edi::claims::test
