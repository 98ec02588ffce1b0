/*
 * Collects the kind, sizes, texts and data of one picture and, when its group closes, puts either
 * the picture or a placeholder into the document. controlWord() and child() only prepare; finish()
 * works out the shown size, then decodes the picture or leaves a PNG to deferPng(). Both ways draw
 * on one pixel budget in the shared context, so a large picture leaves less for later ones. A
 * PictureError from either way ends in a placeholder.
 */
#include "platform/richedit/PictureDestination.h"

#include "platform/richedit/PictureContent.h"
#include "platform/richedit/PictureError.h"
#include "platform/richedit/PicturePropertiesDestination.h"
#include "platform/richedit/RtfSink.h"

#include <algorithm>
#include <cmath>

bool PictureDestination::controlWord(const RtfKeyword &keyword, bool, int parameter)
{
    // Values are stored as they come, even zero or negative; goalSize() sorts them out. A later
    // word overrides an earlier one of the same sort, and false means the word was not used here.
    switch (keyword.word) {
    case RtfWord::WMetafile:
        m_kind = PictureKind::WindowsMetafile;
        break;
    case RtfWord::DibBitmap:
        m_kind = PictureKind::Dib;
        break;
    case RtfWord::PngBlip:
        m_kind = PictureKind::Png;
        break;
    case RtfWord::JpegBlip:
        m_kind = PictureKind::Jpeg;
        break;
    case RtfWord::EmfBlip:
        m_kind = PictureKind::Emf;
        break;
    case RtfWord::MacPict:
        m_kind = PictureKind::MacPict;
        break;
    case RtfWord::PmMetafile:
        m_kind = PictureKind::OS2Metafile;
        break;
    case RtfWord::WBitmap:
        m_kind = PictureKind::DeviceBitmap;
        break;
    case RtfWord::PictureWidth:
        m_width = parameter;
        break;
    case RtfWord::PictureHeight:
        m_height = parameter;
        break;
    case RtfWord::PictureGoalWidth:
        m_goalWidth = parameter;
        break;
    case RtfWord::PictureGoalHeight:
        m_goalHeight = parameter;
        break;
    case RtfWord::PictureScaleX:
        m_scaleX = parameter;
        break;
    case RtfWord::PictureScaleY:
        m_scaleY = parameter;
        break;
    default:
        return false;
    }
    return true;
}

std::shared_ptr<RtfDestination> PictureDestination::child(const RtfKeyword &keyword)
{
    // The child writes into the same m_text, so what it reads before this group closes is there
    // for finish().
    if (keyword.word == RtfWord::PictureProperties)
        return std::make_shared<PicturePropertiesDestination>(m_text, m_context.limits);
    return nullptr;
}

QSizeF PictureDestination::goalSize(QSize decodedSize) const
{
    // Twips are 15 to a pixel at 96 dpi: a goal of 1440 gives 96 pixels, and a scale of 50 halves
    // that to 48. Without a goal, a metafile 2540 wide also gives 96, while other kinds count
    // their own size as pixels. A scale of zero or less is ignored.
    auto side = [&](int goal, int own, int decoded, int scale) {
        double pixels = 0;
        if (goal > 0)
            pixels = goal / 15.0;
        else if (own > 0)
            pixels = m_kind == PictureKind::WindowsMetafile ? own * 96.0 / 2540.0 : own;
        else
            pixels = decoded;
        if (scale > 0)
            pixels = pixels * scale / 100.0;
        return pixels;
    };
    return QSizeF(side(m_goalWidth, m_width, decodedSize.width(), m_scaleX),
                  side(m_goalHeight, m_height, decodedSize.height(), m_scaleY));
}

void PictureDestination::deferPng(QSizeF goal, const QString &kind, RtfState::PictureRole role,
                                  RtfShapePicture *shape, const RtfState &outer)
{
    const QByteArray &bytes = m_data.bytes();
    // Nothing is decoded here, so damage has to be found from the PNG's structure and checksums
    // now, while a placeholder can still take its place.
    const QSize source = PictureContent::wholePngSize(bytes);
    if (source.isEmpty())
        throw PictureError(QStringLiteral("PNG damaged or cut short"));
    const ReaderLimits &limits = m_context.limits;
    if (source.width() > limits.maxPictureSide || source.height() > limits.maxPictureSide ||
        int64_t(source.width()) * source.height() > limits.maxPicturePixels)
        throw PictureError(QStringLiteral("PNG of %1 x %2 pixels too large")
                               .arg(source.width())
                               .arg(source.height()));
    if (goal.isEmpty()) {
        goal = goalSize(source);
        const double maxGoalSide = std::max(1, limits.maxGoalSide);
        if (goal.isEmpty() || goal.width() > maxGoalSide || goal.height() > maxGoalSide)
            throw PictureError(QStringLiteral("picture without a usable size"));
    }
    // The budget counts it as if it were decoded at load.
    const qreal ratio = m_context.devicePixelRatio;
    // A 1000 x 500 source shown at 400 x 200 with ratio 2 costs 500,000 + 800 x 400 = 820,000
    // pixels.
    const int64_t used = int64_t(source.width()) * source.height() +
        int64_t(std::lround(goal.width() * ratio)) * std::lround(goal.height() * ratio);
    if (used > m_context.pixelsLeft)
        throw PictureError(QStringLiteral("the document's pictures are too large"));
    // Charged only after the last check, so a refused picture costs nothing.
    m_context.pixelsLeft -= used;
    m_context.builder.insertImage(QImage(), goal, kind, source, *m_text, bytes, outer);
    if (role == RtfState::PictureRole::Dense)
        shape->denseShown = true;
}

void PictureDestination::finish(RtfState &outer)
{
    RtfShapePicture *shape = outer.shapePicture.get();
    // Without a shape the role is Plain, so shape can be used unchecked wherever the role is
    // Fallback or Dense.
    const RtfState::PictureRole role = shape ? outer.pictureRole : RtfState::PictureRole::Plain;
    // The fallback shows what the dense picture would have shown, and says the same.
    if (role == RtfState::PictureRole::Fallback) {
        // Each text is taken over only where the fallback has none of its own. The dense picture
        // must have finished first, as it is what fills shape->text.
        if (m_text->description.isEmpty())
            m_text->description = shape->text.description;
        if (m_text->tex.isEmpty())
            m_text->tex = shape->text.tex;
        if (m_text->quantities.isEmpty())
            m_text->quantities = shape->text.quantities;
        if (m_text->computable.isEmpty())
            m_text->computable = shape->text.computable;
    } else if (role == RtfState::PictureRole::Dense) {
        // Copied before decoding, so the texts reach the fallback even when the dense picture
        // itself fails.
        shape->text = *m_text;
    }
    const QString kind = pictureKindName(m_kind);
    const auto *data = reinterpret_cast<const uint8_t *>(m_data.bytes().constData());
    const std::span<const uint8_t> bytes(data, size_t(m_data.bytes().size()));
    // QSize() is -1 x -1, so a side with neither goal nor own size comes out negative and makes
    // the whole goal empty. That marks a size only the decoded picture can settle.
    QSizeF goal = goalSize(QSize());
    const double maxGoalSide = std::max(1, m_context.limits.maxGoalSide);
    const auto tooLarge = [&](QSizeF s) {
        return s.width() > maxGoalSide || s.height() > maxGoalSide;
    };
    const auto clamped = [&](QSizeF s) {
        return QSizeF(std::clamp(s.width(), 1.0, maxGoalSide),
                      std::clamp(s.height(), 1.0, maxGoalSide));
    };
    try {
        if (tooLarge(goal))
            throw PictureError(QStringLiteral("goal size %1 x %2 out of range")
                                   .arg(goal.width())
                                   .arg(goal.height()));
        const qreal ratio = m_context.devicePixelRatio;
        // This stands inside the try block, so what deferPng() throws becomes a placeholder too.
        if (m_kind == PictureKind::Png && m_context.decodePngWhenDrawn) {
            deferPng(goal, kind, role, shape, outer);
            return;
        }
        QSize target;
        if (!goal.isEmpty()) {
            // The target is in device pixels: a 96 x 48 goal at ratio 1.5 gives 144 x 72. A goal
            // of 0.3 pixels would round to 0, which decode() takes as no size, hence the minimum
            // of 1.
            target = QSize(std::max(1, int(std::lround(goal.width() * ratio))),
                           std::max(1, int(std::lround(goal.height() * ratio))));
            // The target alone is checked first, to avoid decoding what could not fit anyway; the
            // source's pixels are added once they are known.
            if (int64_t(target.width()) * target.height() > m_context.pixelsLeft)
                throw PictureError(QStringLiteral("the document's pictures are too large"));
        }
        DecodedPicture picture = PictureDecoder::decode(m_kind, bytes, target, m_context.limits);
        if (goal.isEmpty()) {
            // Only the picture itself knows its size.
            goal = goalSize(picture.sourceSize);
            if (goal.isEmpty() || tooLarge(goal))
                throw PictureError(QStringLiteral("picture without a usable size"));
            target = QSize(std::max(1, int(std::lround(goal.width() * ratio))),
                           std::max(1, int(std::lround(goal.height() * ratio))));
            if (picture.image.size() != target)
                picture.image =
                    picture.image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Scaling gives a null image when it gets no memory, and that must not reach the document.
        if (picture.image.isNull())
            throw PictureError(QStringLiteral("no memory for the picture"));
        const int64_t used = int64_t(picture.sourceSize.width()) * picture.sourceSize.height() +
            int64_t(target.width()) * target.height();
        if (used > m_context.pixelsLeft)
            throw PictureError(QStringLiteral("the document's pictures are too large"));
        m_context.pixelsLeft -= used;
        picture.image.setDevicePixelRatio(ratio);
        const bool keepsBytes = m_kind == PictureKind::Png || m_kind == PictureKind::Jpeg;
        m_context.builder.insertImage(picture.image, goal, kind, picture.sourceSize, *m_text,
                                      keepsBytes ? m_data.bytes() : QByteArray(), outer);
        if (role == RtfState::PictureRole::Dense)
            shape->denseShown = true;
    } catch (const PictureError &error) {
        // A frame needs some size even when none was known before the failure. A goal that is not
        // empty but over the limit is cut to it by clamped() instead.
        if (goal.isEmpty())
            goal = QSizeF(32, 32);
        const int position = m_context.builder.insertPlaceholder(clamped(goal), kind,
                                                                 error.message(), *m_text, outer);
        if (role == RtfState::PictureRole::Dense)
            shape->placeholderPosition = position;
    }
}
