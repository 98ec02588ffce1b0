// The peak memory of the first DataStream of a large item, counted by an allocation hook
// that wraps the C allocator (so Qt's, zlib's and operator new's blocks all count).
// Run: build/bench/store/bench_store_memory
#include "tests/store/SheetLikeDocument.h"
#include "tests/store/StoreTestSupport.h"

#include <atomic>
#include <cstdio>
#include <malloc.h>

extern "C" {
// glibc's own entry points. The hooks below replace malloc and its relatives, so they must call
// these to avoid calling themselves.
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

namespace {

std::atomic<long long> inUse {0};
std::atomic<long long> peak {0};

// Adds or subtracts the usable size, which may exceed the size asked for; using the same measure
// both ways lets a block cancel out when freed.
void counted(void *block, long long sign)
{
    if (!block)
        return;
    const long long now = inUse += sign * static_cast<long long>(malloc_usable_size(block));
    long long high = peak.load();
    // A failed exchange reloads high, so the loop ends once this thread's value is stored or
    // another thread has stored one at least as large.
    while (now > high && !peak.compare_exchange_weak(high, now)) { }
}

} // namespace

extern "C" {
void *malloc(size_t size)
{
    void *block = __libc_malloc(size);
    counted(block, 1);
    return block;
}
void *calloc(size_t count, size_t size)
{
    void *block = __libc_calloc(count, size);
    counted(block, 1);
    return block;
}
void *realloc(void *old, size_t size)
{
    // Must be read before the call, after which old may no longer be valid.
    const long long before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void *block = __libc_realloc(old, size);
    // A failed realloc leaves the old block alive, so its count stays. Otherwise the old size
    // comes off first: growing from 100 to 160 usable bytes adds 60.
    if (block || size == 0) {
        inUse -= before;
        counted(block, 1);
    }
    return block;
}
void *memalign(size_t alignment, size_t size)
{
    void *block = __libc_memalign(alignment, size);
    counted(block, 1);
    return block;
}
void *aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void **out, size_t alignment, size_t size)
{
    *out = memalign(alignment, size);
    // Failure is reported by the return value; 12 is ENOMEM on Linux.
    return *out ? 0 : 12;
}
void free(void *block)
{
    // The size has to be taken while the block still exists.
    counted(block, -1);
    __libc_free(block);
}
}

int main()
{
    const qsizetype documentSize = 2607897;
    TDane store;
    TDaneItem *item = store.StoredItems()->Add();
    qsizetype packedSize = 0;
    {
        // The scope releases this local array before the baseline is read; only its size is needed
        // later.
        const QByteArray packed = packedContent(SheetLikeDocument(documentSize, 21), 9);
        packedSize = packed.size();
        putRawContent(*item, packed, clMax);
    }
    const long long before = inUse.load();
    // Restarts the peak at current use, so the higher use during setup does not show in the
    // result.
    peak = before;
    const qsizetype got = item->DataStream()->size();
    const long long after = inUse.load();
    const long long extra = peak.load() - before;

    std::printf("document %lld bytes, packed %lld bytes\n", static_cast<long long>(got),
                static_cast<long long>(packedSize));
    std::printf("in use before unpacking (packed item and the rest) %lld bytes\n", before);
    std::printf("peak above that during the first DataStream %lld bytes\n", extra);
    // The packed item is already in the baseline, so its size is added back. The last figure
    // reduces to extra minus the document: 2700000 extra would print 92103.
    std::printf("peak held by the item at once: %lld bytes = document + packed + %lld\n",
                extra + packedSize, extra + packedSize - documentSize - packedSize);
    std::printf("in use after (packed bytes dropped) %lld bytes, change %+lld\n", after,
                after - before);
    return got == documentSize ? 0 : 1;
}
