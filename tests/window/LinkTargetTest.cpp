#include "window/LinkTarget.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase
{
    const char *name;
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
    testing::Values(LinkCase {"Http", "http://example.org/wzornik", "http://example.org/wzornik"},
                    LinkCase {"HttpsWithQueryAndFragment", "https://example.org/a?b=c#d",
                              "https://example.org/a?b=c#d"},
                    LinkCase {"UpperCaseSchemeAndHost", "HTTP://Example.org", "http://example.org"},
                    LinkCase {"WwwWithoutScheme", "www.example.org", "http://www.example.org"},
                    LinkCase {"UpperCaseWwwWithPath", "WWW.example.org/x",
                              "http://www.example.org/x"},
                    LinkCase {"Mailto", "mailto:autor@example.org", "mailto:autor@example.org"},
                    LinkCase {"BareMailAddress", "autor@example.org", "mailto:autor@example.org"},
                    LinkCase {"SpacesAround", "  http://example.org  ", "http://example.org"},
                    // everything else stays unopened
                    LinkCase {"Empty", "", nullptr},
                    LinkCase {"File", "file:///etc/passwd", nullptr},
                    LinkCase {"AbsolutePath", "/usr/bin/xterm", nullptr},
                    LinkCase {"ProgramName", "xterm", nullptr},
                    LinkCase {"Javascript", "javascript:alert(1)", nullptr},
                    LinkCase {"Ftp", "ftp://example.org", nullptr},
                    LinkCase {"HttpWithoutHost", "http://", nullptr},
                    LinkCase {"HttpEmptyHost", "http:///x", nullptr},
                    LinkCase {"SpaceInHost", "http://exa mple.org", nullptr},
                    LinkCase {"LineBreakInAddress", "http://example.org\n/x", nullptr},
                    LinkCase {"MailtoWithoutAddress", "mailto:", nullptr},
                    LinkCase {"MailtoWithoutDomain", "mailto:nobody", nullptr},
                    LinkCase {"MailDomainWithoutDot", "a@b", nullptr},
                    LinkCase {"DoubleAt", "a@@example.org", nullptr},
                    LinkCase {"ShellCommandInMailbox", "$(reboot)@example.org/x", nullptr},
                    LinkCase {"News", "news:comp.lang", nullptr}),
    NameCaseByItsName());

} // namespace
