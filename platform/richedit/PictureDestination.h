#pragma once

#include "platform/richedit/HexDecoder.h"
#include "platform/richedit/PictureDecoder.h"
#include "platform/richedit/RtfDestination.h"
#include "platform/richedit/RtfState.h"

#include <cstdint>

class RtfSink;

// What every picture of one document shares: where it goes, the screen's pixel ratio,
// and the pixels left for the document's pictures.
struct PictureContext
{
    RtfSink &builder;
    const ReaderLimits &limits;
    qreal devicePixelRatio = 1.0;
    int64_t pixelsLeft = 0;
    bool decodePngWhenDrawn = false;
};

// \pict: the picture's kind and sizes, then its data as hex digits or \bin bytes.
// When the group closes the picture is decoded, scaled once to its goal size and
// written into the document; a picture that cannot be decoded becomes a placeholder.
// A PNG or JPEG keeps its own bytes too, so the view can draw it again at a higher
// density than it was loaded at, and copy it as it is.
class PictureDestination : public RtfDestination
{
public:
    explicit PictureDestination(PictureContext &context)
        : m_context(context)
    {
    }

    bool wantsBytes() const override { return true; }
    void bytes(std::string_view bytes) override { m_data.feed(bytes); }
    void binary(std::string_view bytes) override { m_data.append(bytes); }
    bool controlWord(const RtfKeyword &keyword, bool hasParameter, int parameter) override;
    std::shared_ptr<RtfDestination> child(const RtfKeyword &keyword) override;
    void finish(RtfState &outer) override;

    // The size a picture is shown at, in pixels at 96 dpi: the goal size in twips when
    // given, else its own size (hundredths of a millimetre for metafiles).
    QSizeF goalSize(QSize decodedSize) const;

private:
    // Checks a PNG and writes it into the document undecoded, to be decoded when drawn.
    // Throws PictureError when it is damaged or too large.
    void deferPng(QSizeF goal, const QString &kind, RtfState::PictureRole role,
                  RtfShapePicture *shape, const RtfState &outer);

    PictureContext &m_context;
    PictureKind m_kind = PictureKind::Unknown;
    int m_width = 0;
    int m_height = 0;
    int m_goalWidth = 0;
    int m_goalHeight = 0;
    int m_scaleX = 100;
    int m_scaleY = 100;
    HexDecoder m_data;
    // Shared with its \picprop, which may outlive it.
    std::shared_ptr<PictureText> m_text = std::make_shared<PictureText>();
};
