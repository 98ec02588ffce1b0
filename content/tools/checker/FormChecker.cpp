/*
 * Verifies a component stream against the catalogue and the documents it should hold, in two
 * passes. The first parses the raw stream into a tree of objects and properties and compares
 * order, encodings, sizes, ratios and packed bytes with the expected ones. The second sends the
 * same bytes through ReadStoresFromForm and compares the TDane stores that result. Mismatches are
 * gathered as texts in one report instead of being thrown, so a single run can list many; a stream
 * that cannot be parsed ends the run at once.
 */
#include "FormChecker.h"

#include "platform/streaming/ComponentReader.h"
#include "store/Dane.h"
#include "store/DaneForm.h"

#include <memory>
#include <zlib.h>

namespace ContentCheck {

namespace {

// For a collection or a list, `value` carries just the type. Each inner list of `items` holds the
// properties of one collection item, in stream order, so nested collections repeat the same shape.
struct Property
{
    QString name;
    StreamValue value;
    QList<QList<Property>> items; // a collection's items
};

struct Object
{
    ObjectHeader header;
    QList<Property> properties;
    QList<Object> children;
};

// Recursive descent over the stream. It keeps the order in which properties were written, because
// the checks compare that order as well as the values.
class Walker
{
public:
    // The reader works on a view that does not own the bytes, so `form` must outlive the walker.
    explicit Walker(const QByteArray &form)
        : m_reader(QByteArrayView(form))
    {
    }

    Object root()
    {
        m_reader.readSignature();
        return object(1);
    }

private:
    // The calls must follow the stream's layout: header, then properties up to the end of their
    // list, then child objects up to the end of theirs. Depth is checked before anything is read,
    // so deep nesting is stopped by the reader and not by an exhausted stack.
    Object object(int depth)
    {
        m_reader.checkDepth(depth);
        Object o;
        o.header = m_reader.readObjectHeader();
        o.properties = properties(depth);
        while (!m_reader.endOfList())
            o.children.append(object(depth + 1));
        return o;
    }

    // Serves both objects and collection items, since an item is a property list without an object
    // header. Items count as one level deeper, so collections inside collections fall under the
    // same depth check.
    QList<Property> properties(int depth)
    {
        QList<Property> list;
        while (!m_reader.endOfList()) {
            Property p;
            p.name = m_reader.readPropertyName();
            // The type is only peeked at because the three branches consume it differently:
            // collections are entered, lists are skipped with just their type kept, and the rest
            // is read as a scalar.
            const ValueType type = m_reader.peekValueType();
            if (type == ValueType::Collection) {
                m_reader.readCollectionStart(p.name);
                p.value.type = ValueType::Collection;
                while (m_reader.nextCollectionItem()) {
                    m_reader.checkDepth(depth + 1);
                    p.items.append(properties(depth + 1));
                }
            } else if (type == ValueType::List) {
                m_reader.skipValue();
                p.value.type = ValueType::List;
            } else {
                p.value = m_reader.readScalar(m_reader.readValueType());
            }
            list.append(p);
        }
        return list;
    }

    ComponentReader m_reader;
};

// Returns the first property of that name, or null. The pointer leads into `properties` and is
// valid only while that list lives unchanged.
const Property *find(const QList<Property> &properties, const QString &name)
{
    for (const Property &p : properties) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// Lowest byte first, whatever the host's byte order: 300 is 0x12C and gives 2C 01 00 00.
QByteArray littleEndian32(quint32 value)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xff);
    return out;
}

// The whole zlib stream inflated; false when it is not one complete stream that ends at the
// last byte, or when it inflates to more than `limit` bytes (what it should give, and then
// some: no stream is inflated without bound).
bool inflateWhole(const QByteArray &stream, qsizetype limit, QByteArray *out)
{
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData()));
    z.avail_in = uInt(stream.size());
    int result = Z_OK;
    char buffer[65536];
    while (result == Z_OK) {
        // The buffer is offered afresh each round, and what inflate left unused is subtracted when
        // appending.
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out->append(buffer, qsizetype(sizeof buffer - z.avail_out));
        // A truncated stream uses up its input and then gives Z_BUF_ERROR. The limit is tested
        // after each append, so the output can pass it by at most one buffer before the loop
        // stops.
        if ((result == Z_BUF_ERROR && z.avail_in == 0) || out->size() > limit)
            break;
    }
    // Leftover input means bytes after the stream's end, which counts as a failure even when the
    // stream itself is complete.
    const bool whole = result == Z_STREAM_END && z.avail_in == 0 && out->size() <= limit;
    inflateEnd(&z);
    return whole;
}

// One instance serves one run: the methods add to the shared m_report, and a fault seldom stops
// the checks that follow it.
class Checker
{
public:
    Checker(const QByteArray &form, const QList<CatalogueItem> &catalogue,
            const QHash<QString, QByteArray> &documents)
        : m_form(form)
        , m_catalogue(catalogue)
        , m_documents(documents)
    {
    }

    FormReport run()
    {
        Object root;
        try {
            root = Walker(m_form).root();
        } catch (const Exception &e) {
            fault(QStringLiteral("the form resource is not a readable component stream: %1")
                      .arg(e.message()));
            // Without a tree there is nothing to compare, so the report carries this one fault and
            // no figures.
            return m_report;
        }
        if (root.header.className != QLatin1String("TMenuGL") ||
            root.header.name != QLatin1String("MenuGL"))
            fault(QStringLiteral("the root object is %1: %2, not MenuGL: TMenuGL")
                      .arg(root.header.name, root.header.className));

        // Store names without repeats, in the order in which the catalogue first mentions them.
        QStringList stores;
        for (const CatalogueItem &item : m_catalogue) {
            if (!stores.contains(item.store))
                stores.append(item.store);
        }
        for (const QString &store : stores) {
            const Object *object = nullptr;
            for (const Object &child : root.children) {
                // The search does not stop at a match, so of several children with the same name
                // the last one is checked.
                if (child.header.name == store)
                    object = &child;
            }
            if (!object || object->header.className != QLatin1String("TDane")) {
                fault(QStringLiteral("no store %1 of class TDane").arg(store));
                continue;
            }
            checkStore(store, *object);
        }
        // Runs even when the tree checks found faults, so the report shows both views of the same
        // form.
        readAsTheProgramDoes(stores);
        return m_report;
    }

private:
    void fault(const QString &text) { m_report.faults.append(text); }

    // Keeps catalogue order, which matters because items are matched with the form by position.
    QList<CatalogueItem> itemsOf(const QString &store) const
    {
        QList<CatalogueItem> items;
        for (const CatalogueItem &item : m_catalogue) {
            if (item.store == store)
                items.append(item);
        }
        return items;
    }

    // Checks how a value is written, not what it is. For example 100 must be Int8, 200 must be
    // Int16 as it exceeds 127, and 40000 must be Int32.
    void checkEncoding(const QString &where, const Property &p)
    {
        const StreamValue &v = p.value;
        if (v.isInteger()) {
            const ValueType smallest = v.integer >= -128 && v.integer <= 127 ? ValueType::Int8
                : v.integer >= -32768 && v.integer <= 32767                  ? ValueType::Int16
                                                                             : ValueType::Int32;
            if (v.type != smallest)
                fault(QStringLiteral("%1: %2 is not written in the smallest integer type")
                          .arg(where, p.name));
        }
        if (v.isString()) {
            bool ascii = true;
            for (QChar c : v.text)
                ascii = ascii && c.unicode() < 0x80;
            // One character from 0x80 up is enough to require Utf8String. Pure ASCII text, the
            // empty string included, may use either String or LString, and the choice between
            // those two is not examined.
            const bool right = ascii ? (v.type == ValueType::String || v.type == ValueType::LString)
                                     : v.type == ValueType::Utf8String;
            if (!right)
                fault(QStringLiteral("%1: %2 is not written as %3")
                          .arg(where, p.name,
                               ascii ? QStringLiteral("a string")
                                     : QStringLiteral("a UTF-8 string")));
        }
    }

    void checkStore(const QString &store, const Object &object)
    {
        QStringList order;
        for (const Property &p : object.properties) {
            // Left and Top are left out of the order comparison, so they may stand anywhere or be
            // absent; their encoding is still checked.
            if (p.name != QLatin1String("Left") && p.name != QLatin1String("Top"))
                order.append(p.name);
            checkEncoding(store, p);
        }
        if (order !=
            QStringList {QStringLiteral("OriginalSize"), QStringLiteral("Ratio"),
                         QStringLiteral("Size"), QStringLiteral("StoredItems")})
            fault(
                QStringLiteral("%1: the values are %2, not OriginalSize, Ratio, Size, StoredItems")
                    .arg(store, order.join(QStringLiteral(", "))));
        const Property *items = find(object.properties, QStringLiteral("StoredItems"));
        const QList<CatalogueItem> expected = itemsOf(store);
        if (!items || items->value.type != ValueType::Collection) {
            fault(QStringLiteral("%1: no StoredItems collection").arg(store));
            return;
        }
        if (items->items.size() != expected.size())
            fault(QStringLiteral("%1: %2 items, the catalogue lists %3")
                      .arg(store)
                      .arg(items->items.size())
                      .arg(expected.size()));

        qint64 fileSizes = 0, sizes = 0;
        QStringList names;
        for (int i = 0; i < items->items.size(); ++i) {
            const QList<Property> &record = items->items[i];
            // Records beyond the catalogue's list get a null entry. The loop goes on after a count
            // mismatch, so the remaining records are still compared.
            const CatalogueItem *entry = i < expected.size() ? &expected[i] : nullptr;
            const FormItemFigures figures = checkItem(store, i, record, entry);
            // checkItem gives -1 for a value that is missing or not an integer; the clamp keeps
            // that from lowering the sum.
            fileSizes += qMax<qint64>(figures.fileSize, 0);
            sizes += qMax<qint64>(figures.size, 0);
            const Property *name = find(record, QStringLiteral("Name"));
            if (name) {
                // Compared with the earlier names only, and appended afterwards, so a name never
                // meets itself.
                for (const QString &other : names) {
                    if (other.compare(name->value.text, Qt::CaseInsensitive) == 0)
                        fault(
                            QStringLiteral("%1: the name \"%2\" occurs twice, letter case ignored")
                                .arg(store, other));
                }
                names.append(name->value.text);
            }
        }

        const Property *original = find(object.properties, QStringLiteral("OriginalSize"));
        const Property *size = find(object.properties, QStringLiteral("Size"));
        const Property *ratio = find(object.properties, QStringLiteral("Ratio"));
        // The store's own totals go into the report even when they turn out wrong. A missing one
        // becomes -1, which cannot equal a sum of clamped values and so always raises a fault.
        FormItemFigures &totals = m_report.stores[store];
        totals.fileSize = original ? original->value.integer : -1;
        totals.size = size ? size->value.integer : -1;
        totals.ratio = ratio ? ratio->value.text : QString();
        if (totals.fileSize != fileSizes)
            fault(QStringLiteral("%1: OriginalSize %2 is not the sum of FileSize, %3")
                      .arg(store)
                      .arg(totals.fileSize)
                      .arg(fileSizes));
        if (totals.size != sizes)
            fault(QStringLiteral("%1: Size %2 is not the sum of the items' Size, %3")
                      .arg(store)
                      .arg(totals.size)
                      .arg(sizes));
        // The expected ratio comes from the summed items, not from the store's stated totals, so a
        // wrong total does not hide a wrong ratio.
        if (totals.ratio != FormChecker::ratioText(sizes, fileSizes))
            fault(QStringLiteral("%1: Ratio \"%2\", not \"%3\"")
                      .arg(store, totals.ratio, FormChecker::ratioText(sizes, fileSizes)));
    }

    // Compares one record with its catalogue entry and document, and returns the figures as the
    // form states them, for checkStore to add up.
    FormItemFigures checkItem(const QString &store, int index, const QList<Property> &record,
                              const CatalogueItem *entry)
    {
        const QString where = QStringLiteral("%1 item %2").arg(store).arg(index);
        auto itemFault = [&](const QString &what) {
            fault(where + QStringLiteral(": ") + what);
        };
        FormItemFigures figures;

        QStringList order;
        for (const Property &p : record) {
            order.append(p.name);
            checkEncoding(where, p);
        }
        const QStringList expectedOrder = {
            QStringLiteral("Compression"), QStringLiteral("Tag"),       QStringLiteral("Name"),
            QStringLiteral("FileName"),    QStringLiteral("FileSize"),  QStringLiteral("Size"),
            QStringLiteral("Ratio"),       QStringLiteral("StoredItem")};
        if (order != expectedOrder)
            itemFault(QStringLiteral("the values are %1, not %2")
                          .arg(order.join(QStringLiteral(", ")),
                               expectedOrder.join(QStringLiteral(", "))));
        // With no catalogue entry there is no document to compare, so only the order and the
        // encodings have been checked.
        if (!entry)
            return figures;

        const Property *compression = find(record, QStringLiteral("Compression"));
        const Property *tag = find(record, QStringLiteral("Tag"));
        const Property *name = find(record, QStringLiteral("Name"));
        const Property *fileName = find(record, QStringLiteral("FileName"));
        const Property *fileSize = find(record, QStringLiteral("FileSize"));
        const Property *size = find(record, QStringLiteral("Size"));
        const Property *ratio = find(record, QStringLiteral("Ratio"));
        const Property *stored = find(record, QStringLiteral("StoredItem"));
        if (!compression || compression->value.type != ValueType::Ident ||
            compression->value.text != QLatin1String("clMax"))
            itemFault(QStringLiteral("Compression is not clMax"));
        if (!tag || !tag->value.isInteger() || tag->value.integer != 0)
            itemFault(QStringLiteral("Tag is not 0"));
        if (!name || name->value.text != entry->name)
            itemFault(QStringLiteral("Name is not \"%1\"").arg(entry->name));
        if (!fileName || fileName->value.text != entry->file)
            itemFault(QStringLiteral("FileName is not \"%1\"").arg(entry->file));

        // The key is store, slash, name. A document that is absent from the hash yields an empty
        // array, so the record is then measured against length 0.
        const QByteArray document = m_documents.value(store + QLatin1Char('/') + entry->name);
        figures.fileSize = fileSize && fileSize->value.isInteger() ? fileSize->value.integer : -1;
        figures.size = size && size->value.isInteger() ? size->value.integer : -1;
        figures.ratio = ratio ? ratio->value.text : QString();
        // Recorded before the stored data is examined, so the figures are reported even if that
        // data is missing.
        m_report.items.insert(store + QLatin1Char('/') + entry->name, figures);
        if (figures.fileSize != document.size())
            itemFault(QStringLiteral("FileSize %1 is not the document's length %2")
                          .arg(figures.fileSize)
                          .arg(document.size()));
        // At least 4 bytes are needed for the length prefix taken apart below.
        if (!stored || stored->value.type != ValueType::Binary || stored->value.binary.size() < 4) {
            itemFault(QStringLiteral("no StoredItem data"));
            return figures;
        }
        const QByteArray data = stored->value.binary.toByteArray();
        // The casts to uchar prevent sign extension: a byte of 0xF0 must add 240, not a negative
        // number. The bytes 2C 01 00 00 give 300.
        const quint32 n = quint32(uchar(data[0])) | quint32(uchar(data[1])) << 8 |
            quint32(uchar(data[2])) << 16 | quint32(uchar(data[3])) << 24;
        const QByteArray zstream = data.mid(4);
        if (qint64(n) != zstream.size())
            itemFault(QStringLiteral("StoredItem counts %1 bytes but holds %2")
                          .arg(n)
                          .arg(zstream.size()));
        if (figures.size != zstream.size())
            itemFault(QStringLiteral("Size %1 is not the packed stream's length %2")
                          .arg(figures.size)
                          .arg(zstream.size()));
        if (figures.ratio != FormChecker::ratioText(figures.size, figures.fileSize))
            itemFault(
                QStringLiteral("Ratio \"%1\", not \"%2\"")
                    .arg(figures.ratio, FormChecker::ratioText(figures.size, figures.fileSize)));
        // These are the two zlib header bytes for deflate with a 32 KB window and the highest
        // compression level.
        if (!zstream.startsWith("\x78\xda"))
            itemFault(QStringLiteral("the packed stream does not begin with 78 DA"));
        // There are two length prefixes: the outer one, outside the stream, counts packed bytes,
        // while this one is packed together with the document and counts its plain bytes.
        const QByteArray plain = littleEndian32(quint32(document.size())) + document;
        QByteArray inflated;
        // The extra byte lets a result that is one byte too long count as a whole stream and be
        // reported as different content; anything longer fails the limit instead.
        if (!inflateWhole(zstream, plain.size() + 1, &inflated))
            itemFault(QStringLiteral(
                "the packed stream is not one whole zlib stream ending at its last byte"));
        else if (inflated != plain)
            itemFault(QStringLiteral(
                "the packed stream does not inflate to the 4-byte length and the document"));
        // Stricter than inflating, since many different streams unpack to the same document. The
        // outcome depends on the linked zlib's deflate as well as on the data.
        if (FormChecker::deflateMax(plain) != zstream)
            itemFault(
                QStringLiteral("zlib at level 9 (window 15, memory level 8, default strategy) does "
                               "not reproduce the packed stream byte for byte"));
        return figures;
    }

    void readAsTheProgramDoes(const QStringList &storeNames)
    {
        // The vector owns the stores and the hash borrows them. Each store is allocated
        // separately, so its address holds while the vector grows.
        std::vector<std::unique_ptr<TDane>> stores;
        QHash<QString, TDane *> byName;
        for (const QString &name : storeNames) {
            stores.push_back(std::make_unique<TDane>(name));
            byName.insert(name, stores.back().get());
        }
        try {
            ReadStoresFromForm(m_form, byName);
        } catch (const Exception &e) {
            fault(QStringLiteral("ReadStoresFromForm fails: %1").arg(e.message()));
            // The comparisons below need a completed read, so they are dropped after a failure.
            return;
        }
        for (const QString &storeName : storeNames) {
            TDane *store = byName.value(storeName);
            const QList<CatalogueItem> expected = itemsOf(storeName);
            if (store->StoredItems()->Count() != expected.size())
                fault(QStringLiteral("%1 holds %2 items after reading, not %3")
                          .arg(storeName)
                          .arg(store->StoredItems()->Count())
                          .arg(expected.size()));
            for (int i = 0; i < expected.size(); ++i) {
                const CatalogueItem &entry = expected[i];
                const QString where =
                    QStringLiteral("%1 \"%2\" as read").arg(storeName, entry.name);
                // Position is checked first, and a wrong item is skipped, because the remaining
                // comparisons would only repeat that mismatch field by field.
                TDaneItem *item = store->ItemByIndex(i);
                if (!item || item->Name() != entry.name) {
                    fault(QStringLiteral("%1: not at position %2").arg(where).arg(i));
                    continue;
                }
                // Comparing pointers requires the lookup to ignore letter case and also to reach
                // this very item, not another one whose name matches.
                if (store->ItemByName(entry.name.toUpper()) != item)
                    fault(QStringLiteral("%1: not found by its name in capitals").arg(where));
                if (item->FileName() != entry.file || item->Compression() != clMax ||
                    item->Tag() != 0)
                    fault(QStringLiteral("%1: FileName, Compression or Tag differ").arg(where));
                const QByteArray document =
                    m_documents.value(storeName + QLatin1Char('/') + entry.name);
                if (item->FileSize() != document.size())
                    fault(QStringLiteral("%1: FileSize %2, the document has %3 bytes")
                              .arg(where)
                              .arg(item->FileSize())
                              .arg(document.size()));
                // Caught for each item, so one stream that fails to unpack does not hide the state
                // of the others.
                try {
                    if (item->DataStream()->data() != document)
                        fault(
                            QStringLiteral("%1: DataStream does not give the document").arg(where));
                } catch (const Exception &e) {
                    fault(QStringLiteral("%1: DataStream fails: %2").arg(where, e.message()));
                }
            }
        }
    }

    // References, not copies: the caller's form, catalogue and documents must outlive the checker.
    const QByteArray &m_form;
    const QList<CatalogueItem> &m_catalogue;
    const QHash<QString, QByteArray> &m_documents;
    FormReport m_report;
};

} // namespace

// Packed size as a percentage of the plain size, with two decimals and a decimal comma: 1234 of
// 5000 bytes gives "24,68%". An empty file would divide by zero and gets "100%", without decimals.
QString FormChecker::ratioText(qint64 size, qint64 fileSize)
{
    if (fileSize == 0)
        return QStringLiteral("100%");
    const long double ratio = static_cast<long double>(size) / fileSize * 100;
    return QString::asprintf("%.2Lf%%", ratio).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Packs `data` in one call with fixed settings, so the result can be compared byte for byte. A
// failure gives an empty array.
QByteArray FormChecker::deflateMax(const QByteArray &data)
{
    z_stream z {};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound needs the initialised stream, because the bound depends on its settings. With
    // that much room a single Z_FINISH call can complete the stream, so no output loop is needed.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    // Cuts the buffer from the upper bound to the bytes really written; left-over zeros would
    // spoil the comparison.
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return result == Z_STREAM_END ? out : QByteArray();
}

// `documents` must be keyed by store, slash and item name, as the lookups build their keys. The
// temporary checker lives only for this call, so its references to the arguments stay valid.
FormReport FormChecker::check(const QByteArray &form, const QList<CatalogueItem> &catalogue,
                              const QHash<QString, QByteArray> &documents)
{
    return Checker(form, catalogue, documents).run();
}

} // namespace ContentCheck
