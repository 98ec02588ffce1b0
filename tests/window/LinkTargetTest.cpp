#include "window/LinkTarget.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase
{
    const char *text;
    const char *opened; // nullptr: not handed to the system
};

void PrintTo(const LinkCase &c, std::ostream *out)
{
    *out << '"' << c.text << '"';
}

class LinkTargetTable : public testing::TestWithParam<LinkCase>
{
};

TEST_P(LinkTargetTable, OpensOnlyWebAndMailAddresses)
{
    const LinkCase &c = GetParam();
    const std::optional<QUrl> url = LinkTarget(QString::fromUtf8(c.text));
    if (!c.opened) {
        EXPECT_FALSE(url.has_value()) << c.text << " -> " << url->toString().toStdString();
        return;
    }
    ASSERT_TRUE(url.has_value()) << c.text;
    EXPECT_EQ(url->toString().toStdString(), c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTargetTable,
    testing::Values(LinkCase {"http://example.org/wzornik", "http://example.org/wzornik"},
                    LinkCase {"https://example.org/a?b=c#d", "https://example.org/a?b=c#d"},
                    LinkCase {"HTTP://Example.org", "http://example.org"},
                    LinkCase {"www.example.org", "http://www.example.org"},
                    LinkCase {"WWW.example.org/x", "http://www.example.org/x"},
                    LinkCase {"mailto:autor@example.org", "mailto:autor@example.org"},
                    LinkCase {"autor@example.org", "mailto:autor@example.org"},
                    LinkCase {"  http://example.org  ", "http://example.org"},
                    // everything else stays unopened
                    LinkCase {"", nullptr}, LinkCase {"file:///etc/passwd", nullptr},
                    LinkCase {"/usr/bin/xterm", nullptr}, LinkCase {"xterm", nullptr},
                    LinkCase {"javascript:alert(1)", nullptr},
                    LinkCase {"ftp://example.org", nullptr}, LinkCase {"http://", nullptr},
                    LinkCase {"http:///x", nullptr}, LinkCase {"http://exa mple.org", nullptr},
                    LinkCase {"http://example.org\n/x", nullptr}, LinkCase {"mailto:", nullptr},
                    LinkCase {"mailto:nobody", nullptr}, LinkCase {"a@b", nullptr},
                    LinkCase {"a@@example.org", nullptr},
                    LinkCase {"$(reboot)@example.org/x", nullptr},
                    LinkCase {"news:comp.lang", nullptr}));

} // namespace
