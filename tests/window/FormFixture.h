#pragma once

// Small stores for window tests: topics and an about sheet written with the store's own API
// and persisted as a form resource the window reads like the built-in one.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct FixtureTopic
{
    QString name;
    QByteArray document;
};

QByteArray FixtureForm(const QList<FixtureTopic> &topics, const QByteArray &about);

// The form with the packed content of topic `index` damaged, so unpacking it fails.
QByteArray FixtureFormWithDamagedTopic(const QList<FixtureTopic> &topics, int index);

// A one-paragraph RTF document in code page 1250 for `text` (Polish letters are escaped).
QByteArray RtfDocument(const QString &text);

// As RtfDocument, with a small picture in front of the text.
QByteArray RtfDocumentWithPicture(const QString &text);
