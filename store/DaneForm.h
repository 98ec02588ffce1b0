#pragma once

// The stores' records in the window's form resource: a component stream whose root object
// (class "TMenuGL", name "MenuGL") has the stores (class "TDane") as children.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class TDane;

// Whether the stores' items copy their bytes out of the form (Copied), or refer to them
// because the form lasts as long as the program (Lasting: the embedded form).
enum class FormBytes { Copied, Lasting };

// Fills each store named in `stores` from its record, in stream order. Every one of them is
// loading from before the first record is applied until the whole form has been read. Any
// error (a duplicate name, a short "StoredItem", a malformed stream) ends the reading with an
// Exception subclass; objects of other names are passed over.
void ReadStoresFromForm(const QByteArray &form, const QHash<QString, TDane *> &stores,
                        FormBytes bytes = FormBytes::Copied);

// A form resource holding the stores, in the given order, under the given object names.
QByteArray WriteStoresForm(const QList<QPair<QString, const TDane *>> &stores);
