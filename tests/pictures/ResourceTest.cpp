#include "Committed.h"
#include "Pictures.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(PictureResources, EmbedTheCommittedFiles)
{
    const struct
    {
        const char *resource;
        const char *file;
    } pictures[] = {
        {Pictures::Background, "pictures/Tlo.bmp"},
        {Pictures::TopicIcons, "pictures/Ikony.bmp"},
        {Pictures::TopicIconsMask, "pictures/Ikony-mask.bmp"},
        {Pictures::Buttons, "pictures/Przyciski.bmp"},
        {Pictures::ButtonsMask, "pictures/Przyciski-mask.bmp"},
    };
    for (const auto &p : pictures) {
        QFile f(QString::fromLatin1(p.resource));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.resource;
        // Compared whole but reported briefly: a stale build embeds an older file.
        EXPECT_TRUE(f.readAll() == committed(QString::fromLatin1(p.file))) << p.resource;
    }
}

TEST(PictureResources, QtReadsThemAsTheWindowWill)
{
    // The window keys on palette indexes, so the picture must stay 8-bit when read.
    const QImage background(QString::fromLatin1(Pictures::Background));
    ASSERT_EQ(background.size(), QSize(478, 299));
    ASSERT_EQ(background.format(), QImage::Format_Indexed8);
    EXPECT_EQ(background.pixelIndex(0, 0), 245);
    EXPECT_EQ(background.color(245), qRgb(252, 0, 252));
    EXPECT_EQ(background.pixelIndex(300, 150), 244);

    // The 32-bit bitmaps carry no alpha: read as opaque colours, fuchsia round the discs.
    const QImage strip(QString::fromLatin1(Pictures::Buttons));
    ASSERT_EQ(strip.size(), QSize(88, 88));
    EXPECT_FALSE(strip.hasAlphaChannel());
    EXPECT_EQ(strip.pixel(0, 21), qRgb(255, 0, 255));
    EXPECT_EQ(qAlpha(strip.pixel(11, 11)), 255);
    const QImage icons(QString::fromLatin1(Pictures::TopicIcons));
    EXPECT_EQ(icons.size(), QSize(128, 32));
    EXPECT_FALSE(icons.hasAlphaChannel());
    // Masks: the cell's corner is transparent (white), a disc's or the icon's middle opaque
    // (black). Qt may renumber a 1-bit palette when it reads one, so go by the colour.
    for (const char *mask : {Pictures::TopicIconsMask, Pictures::ButtonsMask}) {
        const QImage m(QString::fromLatin1(mask));
        EXPECT_EQ(m.depth(), 1) << mask;
        EXPECT_EQ(m.pixel(0, 0), qRgb(255, 255, 255)) << mask;
        EXPECT_EQ(m.pixel(11, 11), qRgb(0, 0, 0)) << mask;
    }
}

} // namespace
