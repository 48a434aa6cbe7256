// httpGet against python's file server on 127.0.0.1.

#include "platform/internet.h"

#include "support/http_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::httpGet;
using platform::HttpPage;
using platform::InternetError;

// The fixture starts no server: a test fills `root` first and then starts its own on it.
class HttpTest : public ::testing::Test {
protected:
    test::TempDir root;
};

TEST_F(HttpTest, PageArrivesWholeAndARedirectIsNotFollowed) {
    std::string big;
    // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so a lost or doubled block
    // shows. Byte 0 is 0 while byte 256 is 1792 + 1, which is 1 as a char.
    for (int i = 0; i < 300000; ++i) big += static_cast<char>(i * 7 + i / 251);
    test::writeHostFile(root / "big.bin", big);
    ASSERT_EQ(mkdir((root / "sub").c_str(), 0755), 0);
    test::writeHostFile(root / "sub/index.html", "<p>inside</p>");
    test::HttpServer server(root.path());

    HttpPage page = httpGet(server.url("/big.bin"), 20000);
    EXPECT_EQ(page.status, 200);
    EXPECT_FALSE(page.truncated);
    EXPECT_EQ(page.body, big);

    page = httpGet(server.url("/sub"), 20000);  // the server answers 301 to "/sub/"
    // Had httpGet followed the redirect, the status would be 200.
    EXPECT_EQ(page.status, 301);
    EXPECT_EQ(httpGet(server.url("/sub/"), 20000).body, "<p>inside</p>");
}

TEST_F(HttpTest, ErrorPageIsAPageNotAFailure) {
    test::HttpServer server(root.path());
    HttpPage page = httpGet(server.url("/missing.html"), 20000);
    EXPECT_EQ(page.status, 404);
    EXPECT_FALSE(page.body.empty());
}

TEST_F(HttpTest, PageLongerThanTheLimitKeepsItsStartAndSaysSo) {
    // 5004 bytes against a limit of 1000: the body must be cut to the first 1000, none of them
    // from "tail".
    test::writeHostFile(root / "long.txt", std::string(5000, 'a') + "tail");
    test::HttpServer server(root.path());
    HttpPage page = httpGet(server.url("/long.txt"), 20000, 1000);
    EXPECT_TRUE(page.truncated);
    EXPECT_EQ(page.body, std::string(1000, 'a'));
}

TEST_F(HttpTest, ConnectionSendsItsObjectEncodedAndRefusesHostsThatChangeTheAddress) {
    const std::string name = "\xE6\x97\xA5 x.txt";  // a UTF-8 name with a blank
    test::writeHostFile(root / name, "found");
    test::HttpServer server(root.path());
    const platform::InternetSession session{20000};
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    // Get takes the raw name, so the blank and the three UTF-8 bytes must be percent-encoded on
    // the way.
    EXPECT_EQ(platform::HttpConnection(session, host).Get(name).body, "found");
    EXPECT_EQ(platform::HttpConnection(session, host).origin(), "http://" + host);
    EXPECT_EQ(platform::HttpConnection(session, "https://" + host).origin(), "https://" + host);
    // Sent as it is, the CR LF would end the request line and make "X: y" a header.
    EXPECT_THROW(platform::HttpConnection(session, host).Get("a\r\nX: y"), InternetError);
    // The first two leave no host; '@' would turn the text before it into a user name, and '/',
    // '?' or '#' would end the host early.
    for (const char* bad : {"", "https://", "user@127.0.0.1", "a b", "a/b", "a?b", "a#b", "a\\b", "a%2Fb"})
        EXPECT_THROW(platform::HttpConnection(session, bad), InternetError) << bad;
}

TEST(HttpFailure, UnreachableOrForeignAddressesThrow) {
    for (const char* url : {"http://127.0.0.1:1/", "file:///etc/passwd", "http://127.0.0.1:1/\r\nX: y"})
        EXPECT_THROW(httpGet(url, 1500), InternetError) << url;
}

}  // namespace
