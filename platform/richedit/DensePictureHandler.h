#pragma once

#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

// Draws a document's images in place of Qt's own handler. A picture that keeps its own bytes
// (a dense PNG) is decoded when it is first drawn, for the density it is drawn at (the screen's
// pixel ratio times the zoom, or a printer's resolution), and again only when a denser one is
// wanted: a sheet shows without decoding the pictures out of sight, and never stretches a
// picture made for a lower density. The other images are drawn as loaded.
class DensePictureHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static void registerWith(QTextDocument &document);

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;
};
