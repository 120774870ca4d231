/* Deflates a file in pieces of 256 KiB, each alone, with libdeflate at every
 * level, and whole with zlib at its default level (what the workbook library
 * uses); prints each one's time (median of RUNS) and size. */
#include <libdeflate.h>
#include <zlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Times compression alone: the whole input is read into memory first, and the compressed bytes are
   counted and then overwritten, not kept. The zlib pass comes first because its median and size
   are the divisors of the ratios printed for each libdeflate level. All passes share one array of
   times, which median() sorts in place, so each pass fills it again before its own median is
   taken. */
static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

/* Subtracts two comparisons, not the values: a difference of 0.3 s would become 0 as an int and
   make unequal times look equal. */
static int by_value(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

/* Reorders the caller's array. For an even count it takes the upper of the two middle values:
   times[2] of 4. */
static double median(double* times, int runs) {
    qsort(times, runs, sizeof *times, by_value);
    return times[runs / 2];
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: levels FILE [RUNS]\n");
        return 2;
    }
    int runs = argc > 2 ? atoi(argv[2]) : 3;
    FILE* f = fopen(argv[1], "rb");
    if (f == NULL) return perror(argv[1]), 1;
    fseek(f, 0, SEEK_END);
    size_t size = (size_t)ftell(f);
    fseek(f, 0, SEEK_SET);
    /* The extra byte keeps the request above zero for an empty file, as malloc(0) may return NULL. */
    unsigned char* in = malloc(size + 1);
    if (in == NULL || fread(in, 1, size, f) != size) return perror(argv[1]), 1;
    fclose(f);
    const size_t piece = 1 << 18;
    double times[64];

    z_stream z;
    size_t zlib_size = 0;
    unsigned char* out = malloc(1 << 16);
    for (int run = 0; run < runs; ++run) {
        memset(&z, 0, sizeof z);
        /* Negative window bits give raw deflate without header or trailer, the format
           libdeflate_deflate_compress() writes, so the sizes compare. */
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        double start = now();
        zlib_size = 0;
        z.next_in = in;
        z.avail_in = (uInt)size;
        int result;
        /* Z_OK under Z_FINISH means that the output block filled up before the end; the last call
           returns Z_STREAM_END. */
        do {
            z.next_out = out;
            z.avail_out = 1 << 16;
            result = deflate(&z, Z_FINISH);
            zlib_size += (1 << 16) - z.avail_out;
        } while (result == Z_OK);
        times[run] = now() - start;
        deflateEnd(&z);
    }
    double zlib_s = median(times, runs);
    printf("input: %zu bytes\nzlib default level: %.3f s, %zu bytes\n", size, zlib_s, zlib_size);
    for (int level = 1; level <= 9; ++level) {
        struct libdeflate_compressor* c = libdeflate_alloc_compressor(level);
        size_t bound = libdeflate_deflate_compress_bound(c, piece);
        unsigned char* buffer = malloc(bound);
        size_t total = 0;
        for (int run = 0; run < runs; ++run) {
            double start = now();
            total = 0;
            for (size_t at = 0; at < size; at += piece) {
                /* The last piece may be shorter: 600000 bytes make two of 262144 and one of 75712. */
                size_t n = size - at < piece ? size - at : piece;
                total += libdeflate_deflate_compress(c, in + at, n, buffer, bound);
            }
            times[run] = now() - start;
        }
        double s = median(times, runs);
        printf("libdeflate level %d: %.3f s (%.2fx zlib), %zu bytes (%.3fx zlib)\n", level, s,
               s / zlib_s, total, (double)total / zlib_size);
        libdeflate_free_compressor(c);
        free(buffer);
    }
    return 0;
}
