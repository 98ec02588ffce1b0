#include "platform/richedit/DensePictureHandler.h"

#include "platform/richedit/PictureContent.h"
#include "platform/richedit/PictureProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

namespace {

// Lengths in a document are pixels at 96 dpi; a zoomed view or a printer lays them out at its own.
qreal deviceScale(QTextDocument *document)
{
    const QPaintDevice *device = document ? document->documentLayout()->paintDevice() : nullptr;
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

QImage resourceImage(QTextDocument &document, const QString &name)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    return resource.value<QImage>();
}

} // namespace

void DensePictureHandler::registerWith(QTextDocument &document)
{
    static DensePictureHandler handler;
    document.documentLayout()->registerHandler(QTextFormat::ImageObject, &handler);
}

QSizeF DensePictureHandler::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const QTextImageFormat image = format.toImageFormat();
    QSizeF size(image.width(), image.height());
    if (size.width() <= 0 || size.height() <= 0) {
        // Only an image read from elsewhere lacks a goal size: its own pixels at 96 dpi.
        const QImage shown = document ? resourceImage(*document, image.name()) : QImage();
        size = shown.deviceIndependentSize();
    }
    return size * deviceScale(document);
}

void DensePictureHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document,
                                     int, const QTextFormat &format)
{
    if (!document || rect.isEmpty())
        return;
    const QTextImageFormat image = format.toImageFormat();
    QImage shown = resourceImage(*document, image.name());
    if (image.hasProperty(PictureProperty::EncodedName) && image.width() > 0) {
        // Device pixels per document pixel where this picture is drawn.
        const QTransform transform = painter->combinedTransform();
        const qreal scale = std::hypot(transform.m11(), transform.m12());
        const qreal ratio =
            rect.width() / image.width() * scale * painter->device()->devicePixelRatioF();
        const int wanted = int(std::lround(image.width() * ratio));
        const int own = image.property(PictureProperty::SourceSize).toSize().width();
        if (shown.isNull() || (shown.width() < wanted && shown.width() < own)) {
            const QImage drawn = PictureContent::drawnAt(*document, image, ratio);
            if (!drawn.isNull()) {
                shown = drawn;
                document->addResource(QTextDocument::ImageResource, QUrl(image.name()), drawn);
            }
        }
    }
    if (shown.isNull())
        return;
    // Qt's Windows print engine draws an image of another pixel ratio at that ratio's size in
    // the top corner of its box; the target box alone gives the size, so a printer gets the
    // same pixels at a ratio of 1.
    if (painter->device()->devType() == QInternal::Printer && shown.devicePixelRatio() != 1.0)
        shown.setDevicePixelRatio(1.0);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, shown);
    painter->restore();
}
