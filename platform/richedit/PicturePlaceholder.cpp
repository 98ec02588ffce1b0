/*
 * Draws a grey frame where a picture could not be shown, as the layout's handler for ObjectType.
 * The layout gets the room to leave from intrinsicSize(), which reads the goal size off the
 * format, and drawObject() then outlines it; both scale by the same device factor.
 */
#include "platform/richedit/PicturePlaceholder.h"

#include "platform/richedit/DensePictureHandler.h"
#include "platform/richedit/PictureProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace {

// Lengths in a document are pixels at 96 dpi; a printer lays them out at its own.
qreal deviceScale(QTextDocument *document)
{
    if (!document)
        return 1.0;
    const QPaintDevice *device = document->documentLayout()->paintDevice();
    // A 600 dpi device gives 6.25, so a 96-pixel goal takes 600 device units, still one inch.
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

} // namespace

void PicturePlaceholder::registerWith(QTextDocument &document)
{
    // One handler without state serves all documents; a layout does not own it, so it has to
    // outlive them.
    static PicturePlaceholder handler;
    document.documentLayout()->registerHandler(ObjectType, &handler);
    DensePictureHandler::registerWith(document);
}

QSizeF PicturePlaceholder::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const qreal scale = deviceScale(document);
    return QSizeF(format.doubleProperty(PictureProperty::Width) * scale,
                  format.doubleProperty(PictureProperty::Height) * scale);
}

void PicturePlaceholder::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document,
                                    int, const QTextFormat &)
{
    painter->save();
    QPen pen(QColor(192, 192, 192));
    pen.setWidthF(deviceScale(document));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its line, so moving in by half its width keeps the frame inside rect.
    const qreal inset = pen.widthF() / 2;
    painter->drawRect(rect.adjusted(inset, inset, -inset, -inset));
    painter->restore();
}
