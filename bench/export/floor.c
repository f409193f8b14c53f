/* The floor of the export benchmark: the least work that writes tessera-export's document
 * (and its picture files) for the benchmark's tables, byte for byte, straight from the
 * sqlite3 API.
 *
 *   floor DB TABLE WIDTHS [DIR STEM] > document   (WIDTHS: the header's WIDTH percentages,
 *                                                  comma-separated, e.g. 12,16,16,31,20,5)
 *   floor --blobs DB TABLE COLUMN DIR STEM        (only COLUMN's blobs, to the same files:
 *                                                  the C loop that sets the pace of files)
 *
 * It knows only what those tables hold and tessera-export's default settings under the
 * C locale: integers, floats in the general format, money with two decimals, texts with
 * & < > " escaped, "YYYY-MM-DD HH:MM:SS" date-times as "D Mon YYYY HH:MM:SS" (the time
 * left out at midnight), Booleans as True and False, and the filler for an empty cell.
 * A GRAPHIC column's blobs, Windows bitmaps as they are, go to DIR/STEM_N.bmp (N the
 * record from 0), each by open, one write and close in the directory held open (the
 * least a file costs), and the cell holds the picture's IMG tag at the default row
 * height.
 * The WIDTH values come from the grid's font, which the floor has none of, so the
 * benchmark hands them over; every other byte is worked out here. The benchmark checks
 * with cmp that the document is tessera-export's. The connection has no mutexes, as
 * tessera-export's have none: one thread uses it. */
#define _GNU_SOURCE /* O_PATH */
#include <fcntl.h>
#include <math.h>
#include <stdint.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum kind { K_INTEGER, K_FLOAT, K_MONEY, K_TEXT, K_DATETIME, K_BOOLEAN, K_PICTURE };

static char* buf;
static size_t len, cap = 1 << 21;

static void flush_out(void) {
  size_t at = 0;
  while (at < len) {
    ssize_t n = write(1, buf + at, len - at);
    if (n <= 0) {
      perror("write");
      exit(1);
    }
    at += (size_t)n;
  }
  len = 0;
}
static inline void put(const char* s, size_t n) {
  memcpy(buf + len, s, n);
  len += n;
}
#define PUTS(s) put(s, sizeof(s) - 1)

static inline void put_uint(unsigned long long v) {
  char d[24];
  int n = 0;
  do {
    d[23 - n++] = (char)('0' + v % 10);
    v /= 10;
  } while (v);
  put(d + 24 - n, (size_t)n);
}
static inline void put_int(long long v) {
  if (v < 0) {
    buf[len++] = '-';
    put_uint(0ULL - (unsigned long long)v);
  } else put_uint((unsigned long long)v);
}

/* Up to two decimals when the value reads back from them (the shortest text then has
 * no more); the general format otherwise. */
static void put_float(double v) {
  double cents = fabs(v) * 100;
  long long c = (long long)(cents + 0.5);
  if (cents < 1e15 && (double)c / 100 == fabs(v)) {
    if (v < 0) c = -c;
    if (c < 0) {
      buf[len++] = '-';
      c = -c;
    }
    put_uint((unsigned long long)(c / 100));
    int frac = (int)(c % 100);
    if (frac) {
      buf[len++] = '.';
      buf[len++] = (char)('0' + frac / 10);
      if (frac % 10) buf[len++] = (char)('0' + frac % 10);
    }
    return;
  }
  len += (size_t)sprintf(buf + len, "%.15g", v);
}

static void put_money(double v) {
  long long c = llround(v * 100);
  if (c < 0) {
    buf[len++] = '-';
    c = -c;
  }
  long long whole = c / 100;
  char d[32];
  int n = 0, digits = 0;
  do {
    if (digits && digits % 3 == 0) d[31 - n++] = ',';
    d[31 - n++] = (char)('0' + whole % 10);
    whole /= 10;
    ++digits;
  } while (whole);
  put(d + 32 - n, (size_t)n);
  buf[len++] = '.';
  buf[len++] = (char)('0' + c % 100 / 10);
  buf[len++] = (char)('0' + c % 10);
}

static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

static void put_datetime(const unsigned char* s, int n) {
  if (n < 10) return;
  int day = (s[8] - '0') * 10 + (s[9] - '0');
  int month = (s[5] - '0') * 10 + (s[6] - '0');
  if (day >= 10) buf[len++] = (char)s[8];
  buf[len++] = (char)s[9];
  buf[len++] = ' ';
  put(months[month - 1], 3);
  buf[len++] = ' ';
  put((const char*)s, 4);
  if (n >= 19 && memcmp(s + 11, "00:00:00", 8) != 0) {
    buf[len++] = ' ';
    put((const char*)s + 11, 8);
  }
}

static unsigned char special[256];

static void put_text(const unsigned char* s, int n) {
  for (int i = 0; i < n; ++i) {
    unsigned char c = s[i];
    if (!special[c]) {
      buf[len++] = (char)c;
      continue;
    }
    switch (c) {
      case '&': PUTS("&amp;"); break;
      case '<': PUTS("&lt;"); break;
      case '>': PUTS("&gt;"); break;
      default: PUTS("&quot;"); break;
    }
  }
}

static enum kind kind_of(const char* declared) {
  if (!declared) return K_TEXT;
  if (!strcasecmp(declared, "INTEGER")) return K_INTEGER;
  if (!strcasecmp(declared, "FLOAT")) return K_FLOAT;
  if (!strcasecmp(declared, "MONEY")) return K_MONEY;
  if (!strcasecmp(declared, "DATETIME")) return K_DATETIME;
  if (!strcasecmp(declared, "BOOLEAN")) return K_BOOLEAN;
  if (!strcasecmp(declared, "GRAPHIC")) return K_PICTURE;
  return K_TEXT;
}

static int picture_dir = -1;
static const char* picture_stem;

static int32_t le32(const unsigned char* p) {
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                   (uint32_t)p[3] << 24);
}

/* A blob to DIR/STEM_N.bmp by open, one write and close; gives the name's length. */
static int write_file(const unsigned char* blob, int n, long long row, char* name, size_t size) {
  const int name_len = snprintf(name, size, "%s_%lld.bmp", picture_stem, row);
  const int fd = openat(picture_dir, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    perror(name);
    exit(1);
  }
  for (int at = 0; at < n;) {
    const ssize_t w = write(fd, blob + at, (size_t)(n - at));
    if (w <= 0) {
      perror(name);
      exit(1);
    }
    at += (int)w;
  }
  if (close(fd) != 0) {
    perror(name);
    exit(1);
  }
  return name_len;
}

/* The picture's file and its IMG tag (the height, 17, is the default row height). */
static void put_picture(const unsigned char* blob, int n, long long row) {
  if (n < 26 || blob[0] != 'B' || blob[1] != 'M' || le32(blob + 14) < 40) {
    fprintf(stderr, "record %lld: not a bitmap the floor reads\n", row);
    exit(1);
  }
  const int32_t width = le32(blob + 18), height = abs(le32(blob + 22));
  if (width <= 0 || height == 0) return;
  char name[256];
  const int name_len = write_file(blob, n, row, name, sizeof name);
  PUTS("<IMG SRC=\"");
  put(name, (size_t)name_len);
  PUTS("\" HEIGHT=\"17\" WIDTH=\"");
  put_int((long long)trunc((double)width * (double)(float)(17.0 / height)));
  PUTS("\">");
}

/* Only the blobs of one column, each to its file: no document at all. */
static int blobs(sqlite3* db, const char* table, const char* column) {
  char sql[512];
  snprintf(sql, sizeof sql, "SELECT \"%s\" FROM \"%s\" ORDER BY rowid", column, table);
  sqlite3_stmt* st;
  if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK) {
    fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  char name[256];
  long long row = 0;
  while (sqlite3_step(st) == SQLITE_ROW)
    write_file(sqlite3_column_blob(st, 0), sqlite3_column_bytes(st, 0), row++, name, sizeof name);
  sqlite3_finalize(st);
  return 0;
}

int main(int argc, char** argv) {
  sqlite3* db;
  const int blobs_only = argc == 7 && !strcmp(argv[1], "--blobs");
  if (blobs_only) ++argv, --argc; /* DB TABLE COLUMN DIR STEM */
  if (argc != 4 && argc != 6) {
    fprintf(stderr,
            "usage: floor DB TABLE WIDTHS [DIR STEM] | floor --blobs DB TABLE COLUMN DIR STEM\n");
    return 2;
  }
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, NULL) != SQLITE_OK)
    return 1;
  if (argc == 6) {
    picture_dir = open(argv[4], O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (picture_dir < 0) {
      perror(argv[4]);
      return 1;
    }
    picture_stem = argv[5];
  }
  if (blobs_only) return blobs(db, argv[2], argv[3]);
  special['&'] = special['<'] = special['>'] = special['"'] = 1;
  buf = malloc(cap + 65536);

  char sql[512];
  snprintf(sql, sizeof sql, "SELECT * FROM \"%s\" ORDER BY rowid", argv[2]);
  sqlite3_stmt* st;
  if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK) {
    fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  int columns = sqlite3_column_count(st);
  enum kind kinds[64];
  PUTS(
      "<HTML>\r\n<HEAD>\r\n"
      "  <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\r\n"
      "  <TITLE></TITLE>\r\n</HEAD>\r\n\r\n<BODY>\r\n<CENTER><H1></H1></CENTER>\r\n"
      "<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" COLS=\"");
  put_int(columns);
  PUTS("\">\r\n<TR>\r\n");
  const char* width = argv[3];
  for (int c = 0; c < columns && c < 64; ++c) {
    kinds[c] = kind_of(sqlite3_column_decltype(st, c));
    const char* comma = strchr(width, ',');
    size_t w = comma ? (size_t)(comma - width) : strlen(width);
    PUTS("<TH WIDTH=\"");
    put(width, w);
    PUTS("%\"");
    if (kinds[c] <= K_MONEY) PUTS(" ALIGN=\"RIGHT\"");
    PUTS(">\r\n");
    const char* name = sqlite3_column_name(st, c);
    put(name, strlen(name));
    PUTS("\r\n</TH>\r\n");
    width = comma ? comma + 1 : width + w;
  }
  PUTS("</TR>\r\n");

  long long row = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    PUTS("<TR>\r\n");
    for (int c = 0; c < columns; ++c) {
      const int null = sqlite3_column_type(st, c) == SQLITE_NULL;
      if (kinds[c] <= K_MONEY) PUTS("<TD ALIGN=\"RIGHT\">\r\n");
      else PUTS("<TD>\r\n");
      const size_t start = len;
      switch (kinds[c]) {
        case K_INTEGER:
          if (!null) put_int(sqlite3_column_int64(st, c));
          break;
        case K_FLOAT: put_float(sqlite3_column_double(st, c)); break;
        case K_MONEY: put_money(sqlite3_column_double(st, c)); break;
        case K_BOOLEAN:
          if (!null) {
            if (sqlite3_column_int64(st, c)) PUTS("True");
            else PUTS("False");
          }
          break;
        case K_DATETIME:
          if (null) PUTS("30 Dec 1899");
          else put_datetime(sqlite3_column_text(st, c), sqlite3_column_bytes(st, c));
          break;
        case K_TEXT:
          if (!null) put_text(sqlite3_column_text(st, c), sqlite3_column_bytes(st, c));
          break;
        case K_PICTURE:
          if (!null && sqlite3_column_bytes(st, c) > 0) {
            if (picture_dir < 0) {
              fprintf(stderr, "a picture column needs DIR and STEM\n");
              return 2;
            }
            put_picture(sqlite3_column_blob(st, c), sqlite3_column_bytes(st, c), row);
          }
          break;
      }
      if (len == start) PUTS("&nbsp; ");
      PUTS("\r\n</TD>\r\n");
    }
    PUTS("</TR>\r\n");
    ++row;
    if (len >= cap) flush_out();
  }
  sqlite3_finalize(st);
  PUTS("</TABLE><P>\r\n</BODY>\r\n</HTML>\r\n");
  flush_out();
  sqlite3_close(db);
  return 0;
}
