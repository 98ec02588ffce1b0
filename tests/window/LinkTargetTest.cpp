/*
 * Puts one table of addresses to two questions: which URL LinkTarget gives for the text, and
 * whether LinkDetector::markLinks shows that text as a link when LinkTarget is its filter. The
 * same `opened` value decides both answers, so what looks like a link in a sheet cannot drift
 * apart from what is opened. A separate test builds addresses exactly at the length limit and one
 * character past it.
 */
#include "window/LinkTarget.h"

#include "platform/richedit/LinkDetector.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// `opened` is compared with QUrl::toString(), which decodes percent sequences for display: a body
// given as Dzie%C5%84 is expected back as Dzień.
struct LinkCase
{
    const char *name;
    const char *text;
    const char *opened; // nullptr: not handed to the system
};

// GoogleTest finds this overload by argument-dependent lookup and prints the parameter with it;
// otherwise a failure would show the struct as raw bytes.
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
    // The text goes in untrimmed: the SpacesAround case relies on LinkTarget dropping the blanks
    // itself.
    const std::optional<QUrl> url = LinkTarget(QString::fromUtf8(c.text));
    if (!c.opened) {
        // The message dereferences `url`, but GoogleTest evaluates the streamed part only when the
        // check fails, that is, when there is a URL.
        EXPECT_FALSE(url.has_value()) << c.text << " -> " << url->toString().toStdString();
        return;
    }
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(url.has_value()) << c.text;
    EXPECT_EQ(url->toString().toStdString(), c.opened);
}

// The text as a line of a sheet: whether the view marks it, whole, as a link.
bool markedWhole(const QString &text)
{
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    LinkDetector::markLinks(document,
                            [](const QString &href) { return LinkTarget(href).has_value(); });
    const QTextBlock block = document.begin();
    // A link may be split over several fragments, so their lengths are summed and not just the
    // first one taken.
    int linked = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isAnchor())
            linked += it.fragment().length();
    }
    return linked == text.size();
}

// A document's own link (a HYPERLINK field) on a word, to `target`: whether it stays a link.
bool fieldStaysALink(const QString &target)
{
    QTextDocument document;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(target);
    // Here the address sits in the href and the visible word is no address itself, so the result
    // depends on whether markLinks keeps or clears an anchor that was there before it ran.
    QTextCursor(&document).insertText(QStringLiteral("odnośnik"), link);
    LinkDetector::markLinks(document,
                            [](const QString &href) { return LinkTarget(href).has_value(); });
    return document.begin().begin().fragment().charFormat().isAnchor();
}

TEST_P(LinkTargetTable, TheSheetShowsAsALinkOnlyWhatIsOpened)
{
    const LinkCase &c = GetParam();
    // markedWhole wants every character linked; untrimmed, the four blanks of SpacesAround would
    // have to be part of the link.
    const QString text = QString::fromUtf8(c.text).trimmed();
    // For an empty text markedWhole would compare 0 with 0 and answer true, against the table's
    // nullptr.
    if (text.isEmpty())
        return;
    EXPECT_EQ(markedWhole(text), c.opened != nullptr) << c.text;
    EXPECT_EQ(fieldStaysALink(text), c.opened != nullptr) << c.text;
}

TEST(LinkTarget, AnAddressOfMoreThan2000CharactersIsNeitherOpenedNorMarked)
{
    for (const QString &start : {QStringLiteral("http://example.org/"),
                                 QStringLiteral("mailto:autor@example.org?subject=")}) {
        const QString longest = start + QString(MaxLinkLength - start.size(), QLatin1Char('a'));
        const QString tooLong = longest + QLatin1Char('a');
        EXPECT_TRUE(LinkTarget(longest).has_value()) << start.toStdString();
        EXPECT_TRUE(markedWhole(longest)) << start.toStdString();
        EXPECT_FALSE(LinkTarget(tooLong).has_value()) << start.toStdString();
        EXPECT_FALSE(markedWhole(tooLong)) << start.toStdString();
    }
}

// Each row runs through both TEST_P bodies, so a new one must hold for opening and for marking.
// Neighbouring rows often differ in one detail: "?body=" with an empty value is opened, "?body"
// without the equals sign is not; one subject is opened, two are not. The expected URLs also fix
// what is normalised: scheme and host become lower case, while the query key "Subject" keeps its
// capital.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkTargetTable,
    testing::Values(
        LinkCase {"Http", "http://example.org/wzornik", "http://example.org/wzornik"},
        LinkCase {"HttpsWithQueryAndFragment", "https://example.org/a?b=c#d",
                  "https://example.org/a?b=c#d"},
        LinkCase {"UpperCaseSchemeAndHost", "HTTP://Example.org", "http://example.org"},
        LinkCase {"WwwWithoutScheme", "www.example.org", "http://www.example.org"},
        LinkCase {"UpperCaseWwwWithPath", "WWW.example.org/x", "http://www.example.org/x"},
        LinkCase {"Mailto", "mailto:autor@example.org", "mailto:autor@example.org"},
        LinkCase {"BareMailAddress", "autor@example.org", "mailto:autor@example.org"},
        LinkCase {"MailtoSubjectAndBody", "mailto:autor@example.org?subject=Wzory&body=Dzie%C5%84",
                  "mailto:autor@example.org?subject=Wzory&body=Dzień"},
        LinkCase {"MailtoSubjectInUpperCase", "mailto:autor@example.org?Subject=Wzory",
                  "mailto:autor@example.org?Subject=Wzory"},
        LinkCase {"MailtoEmptyBody", "mailto:autor@example.org?body=",
                  "mailto:autor@example.org?body="},
        LinkCase {"SpacesAround", "  http://example.org  ", "http://example.org"},
        // everything else stays unopened
        LinkCase {"Empty", "", nullptr}, LinkCase {"File", "file:///etc/passwd", nullptr},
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
        LinkCase {"News", "news:comp.lang", nullptr},
        // a mail link sets the subject and the body, nothing else
        LinkCase {"MailtoAttachment", "mailto:a@b.pl?attach=/etc/passwd", nullptr},
        LinkCase {"MailtoSubjectThenAttachment", "mailto:a@b.pl?subject=x&attach=/etc/passwd",
                  nullptr},
        LinkCase {"MailtoSubjectTwice", "mailto:a@b.pl?subject=x&subject=y", nullptr},
        LinkCase {"MailtoCopy", "mailto:a@b.pl?cc=c@d.pl", nullptr},
        LinkCase {"MailtoBodyWithoutValue", "mailto:a@b.pl?body", nullptr},
        LinkCase {"MailtoEmptyQuery", "mailto:a@b.pl?", nullptr},
        LinkCase {"MailtoTrailingAmpersand", "mailto:a@b.pl?subject=x&", nullptr},
        LinkCase {"MailtoFragment", "mailto:a@b.pl#x", nullptr},
        LinkCase {"MailtoTwoAddresses", "mailto:a@b.pl,c@d.pl", nullptr}),
    NameCaseByItsName());

} // namespace
