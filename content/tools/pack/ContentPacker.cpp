/*
 * Packs each catalogued document into an item of its store and writes all the stores out as one
 * form. An entry finds or creates its TDane, its file is read through ReadRegularFile, and the new
 * item is filled in a fixed order of calls. Read failures are gathered over the whole loop and
 * thrown together before WriteStoresForm runs. The stores live only as long as the call; the
 * form's bytes and the paths read go back in PackResult.
 */
#include "content/tools/pack/ContentPacker.h"

#include "content/tools/pack/RegularFile.h"
#include "platform/streaming/LoadingScope.h"
#include "store/Dane.h"
#include "store/DaneForm.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <memory>
#include <vector>

namespace {

// Makes the default locale Polish for its lifetime, so ratio texts read "2,35%".
class PolishNumbers
{
public:
    PolishNumbers()
        : m_saved(QLocale())
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }
    ~PolishNumbers() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

PackResult PackCatalogue(const QList<CatalogueEntry> &entries, const QDir &directory)
{
    // In force until the return or a throw, so both the filling of items and WriteStoresForm run
    // under it; the destructor then puts the process-wide default back.
    const PolishNumbers polish;
    PackResult result;
    std::vector<std::unique_ptr<TDane>> stores;
    // Each TDane sits behind its own unique_ptr, so the raw pointers handed out stay valid while
    // the vector grows.
    auto storeNamed = [&](const QString &name) {
        for (const auto &store : stores)
            if (store->Name() == name)
                return store.get();
        stores.push_back(std::make_unique<TDane>(name));
        return stores.back().get();
    };

    QStringList unreadable;
    for (const CatalogueEntry &entry : entries) {
        TDane *store = storeNamed(entry.store);
        const QString path = directory.filePath(entry.file);
        QByteArray bytes;
        if (const QString problem = ReadRegularFile(path, bytes); !problem.isEmpty()) {
            unreadable.append(QStringLiteral("%1 (catalogue line %2): %3")
                                  .arg(path)
                                  .arg(entry.line)
                                  .arg(problem));
            // The loop goes on so that one run reports all the unreadable files.
            continue;
        }
        result.documents.append(path);
        QBuffer document(&bytes);
        document.open(QIODevice::ReadOnly);

        TDaneItem *item = store->StoredItems()->Add();
        item->SetCompression(clMax); // still empty: nothing to repack
        item->SetName(entry.name);
        item->LoadFromStream(&document); // packs, and sets FileSize
        {
            // FileName is informational and taken only as a store is read in.
            const LoadingScope loading({store});
            item->SetFileName(QFileInfo(entry.file).fileName());
        }
    }
    if (!unreadable.isEmpty())
        throw Exception(QStringLiteral("cannot read %1 of the catalogue's documents:\n  %2")
                            .arg(unreadable.size())
                            .arg(unreadable.join(QStringLiteral("\n  "))));

    QList<QPair<QString, const TDane *>> list;
    for (const auto &store : stores)
        list.append({store->Name(), store.get()});
    result.form = WriteStoresForm(list);
    return result;
}
