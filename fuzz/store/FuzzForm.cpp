// Arbitrary bytes as the form resource: reading the stores either succeeds or ends in an
// Exception. What it reads must write back and read again to the same items, and the dump
// must cope with the same bytes.
#include "platform/streaming/ComponentDumper.h"
#include "store/Dane.h"
#include "store/DaneForm.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray form =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        ComponentDumper().dump(form);
    } catch (const Exception &) {
    }

    TDane dane(QStringLiteral("Dane")), dane2(QStringLiteral("Dane2"));
    try {
        ReadStoresFromForm(form,
                           {{QStringLiteral("Dane"), &dane}, {QStringLiteral("Dane2"), &dane2}});
    } catch (const Exception &) {
        return 0;
    }
    if (dane.IsLoading() || dane2.IsLoading())
        std::abort();

    // An empty name is not written and reads back as the collection's default name, which a
    // later item may already hold: then, and only then, the form written cannot be read again.
    bool emptyName = false;
    for (const TDane *store : {&dane, &dane2})
        for (int i = 0; store->ItemByIndex(i); ++i)
            emptyName = emptyName || store->ItemByIndex(i)->Name().isEmpty();

    const QByteArray written =
        WriteStoresForm({{QStringLiteral("Dane"), &dane}, {QStringLiteral("Dane2"), &dane2}});
    TDane again(QStringLiteral("Dane")), again2(QStringLiteral("Dane2"));
    try {
        ReadStoresFromForm(written,
                           {{QStringLiteral("Dane"), &again}, {QStringLiteral("Dane2"), &again2}});
    } catch (const Exception &) {
        if (!emptyName)
            std::abort();
        return 0;
    }
    for (const auto &[a, b] : {std::pair {&dane, &again}, std::pair {&dane2, &again2}}) {
        if (a->StoredItems()->Count() != b->StoredItems()->Count() || a->Size() != b->Size())
            std::abort();
        for (int i = 0; a->ItemByIndex(i); ++i) {
            TDaneItem *x = a->ItemByIndex(i);
            TDaneItem *y = b->ItemByIndex(i);
            if (x->Compression() != y->Compression() || x->FileSize() != y->FileSize() ||
                x->Tag() != y->Tag() || x->FileName() != y->FileName())
                std::abort();
            // A name reads back as written, but for letter case against a default name.
            if (!x->Name().isEmpty() && x->Name().compare(y->Name(), Qt::CaseInsensitive) != 0)
                std::abort();
            try {
                x->DataStream();
            } catch (const Exception &) {
            }
        }
    }
    return 0;
}
