/*
 * Reads .xls workbooks from bytes already in memory. TCompoundFile locates sectors in the OLE
 * container and returns a named stream. TRecordStream splits the Workbook (or Book) stream into
 * BIFF records, and TPieces decodes values across a record and its CONTINUE records. readGlobals
 * walks the start of the stream once to collect shared strings, formats, the XF-to-format table,
 * the date system and worksheet offsets; readSheet then begins at one sheet's offset and puts each
 * cell into a TCellCollector. Bounds and chain problems throw TBadFile, which TXlsBook::guarded
 * turns into the EError raised by sheetreader::Fail.
 */
#include "masterdata/xlsreader.h"

#include <QHash>
#include <QSet>
#include <cstring>

namespace {

// Thrown within this file and caught in TXlsBook::guarded. Damaged chooses between wrapping Reason
// as a damaged-file message and showing it as it is; the sheet and string limits set it false.
struct TBadFile {
  QString Reason;
  bool Damaged = true;  // false: readable, but more than is read at once
};

// The brace initialisation leaves Damaged at its default, so every bad() reports damage.
[[noreturn]] void bad(const QString& reason) { throw TBadFile{reason}; }

// Reads little-endian. Any position whose two bytes are not both inside d throws; for example, a
// size of 10 with at 9 gives 11 > 10.
quint16 u16At(const QByteArray& d, qint64 at) {
  if (at < 0 || at + 2 > d.size()) bad("数据越界");
  return quint16(quint8(d[at]) | quint8(d[at + 1]) << 8);
}

// Built from two checked 16-bit reads, low half first, so its bounds check comes from u16At.
quint32 u32At(const QByteArray& d, qint64 at) {
  return quint32(u16At(d, at)) | quint32(u16At(d, at + 2)) << 16;
}

// Assembles eight little-endian bytes into an IEEE 754 bit pattern; memcpy copies it into the
// double instead of casting pointers.
double doubleAt(const QByteArray& d, qint64 at) {
  const quint64 bits = quint64(u32At(d, at)) | quint64(u32At(d, at + 4)) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// ---- the compound file -------------------------------------------------------------------------

constexpr quint32 kEndOfChain = 0xFFFFFFFE;

// Keeps only a reference to the file bytes, so the array passed in must outlive the object. The
// constructor reads the FAT, directory, mini stream and mini FAT at once; after that, Stream only
// looks entries up.
class TCompoundFile {
 public:
  // readFat must run before readDirectory, because the directory itself is read through fat_.
  explicit TCompoundFile(const QByteArray& data) : data_(data) {
    if (data.size() < 512 || !data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
      bad("不是复合文档");
    const int shift = u16At(data, 0x1E), miniShift = u16At(data, 0x20);
    // The shift read at 0x1E must give 512- or 4096-byte sectors, and the mini shift must give
    // 64-byte mini sectors, which read() relies on.
    if ((shift != 9 && shift != 12) || miniShift != 6) bad("扇区大小无效");
    sectorSize_ = 1 << shift;
    // Streams smaller than this value are stored in the mini stream, not in regular sectors.
    miniCutoff_ = u32At(data, 0x38);
    readFat();
    readDirectory();
  }

  // Only entries of type 2 count as streams. Names compare without case and the first match wins;
  // no match gives an empty array, which TXlsBook treats like an empty stream.
  QByteArray Stream(const QString& name) const {
    for (const TEntry& e : entries_)
      if (e.Type == 2 && e.Name.compare(name, Qt::CaseInsensitive) == 0) return read(e);
    return QByteArray();
  }

 private:
  struct TEntry {
    QString Name;
    int Type;
    quint32 Start;
    quint32 Size;
  };

  // The header fills the first sector-sized block, so a 2048-byte file with 512-byte sectors has
  // (2047)/512 = 3 sectors. This serves only to cap the FAT sector count.
  qint64 sectorCount() const { return (data_.size() - 1) / sectorSize_; }

  // Sector n starts at (n + 1) * sectorSize_, after the header block: id 0 with 512-byte sectors
  // is at byte 512.
  QByteArray sector(quint32 id) const {
    const qint64 at = (qint64(id) + 1) * sectorSize_;
    if (at + sectorSize_ > data_.size()) {
      // The last sector may be cut short by some writers; pad it rather than reject the file.
      if (at >= data_.size()) bad("扇区编号无效");
      return data_.mid(at).leftJustified(sectorSize_, '\0');
    }
    return data_.mid(at, sectorSize_);
  }

  // The header field at 0x2C gives the number of FAT sectors. The first 109 ids come from the
  // header at 0x4C, and the rest from the DIFAT chain starting at 0x44. Each DIFAT sector holds
  // sectorSize_/4 - 1 ids (127 for 512 bytes), and its last four bytes link to the next one.
  void readFat() {
    const quint32 fatSectors = u32At(data_, 0x2C);
    // Checked before anything is gathered, so a header cannot ask for more FAT sectors than the
    // file could hold.
    if (fatSectors > sectorCount()) bad("分配表大小无效");
    QVector<quint32> fatIds;
    for (int i = 0; i < 109 && quint32(fatIds.size()) < fatSectors; ++i)
      fatIds << u32At(data_, 0x4C + 4 * i);
    quint32 difat = u32At(data_, 0x44);
    QSet<quint32> seen;
    const int perSector = sectorSize_ / 4 - 1;
    while (quint32(fatIds.size()) < fatSectors && difat < kEndOfChain) {
      if (seen.contains(difat)) bad("分配表链循环");
      seen.insert(difat);
      const QByteArray s = sector(difat);
      for (int i = 0; i < perSector && quint32(fatIds.size()) < fatSectors; ++i)
        fatIds << u32At(s, 4 * i);
      difat = u32At(s, 4 * perSector);
    }
    // Each FAT sector adds sectorSize_/4 entries, so fat_ can list ids past the end of the file;
    // sector() then rejects them when they are read.
    for (quint32 id : fatIds) {
      const QByteArray s = sector(id);
      for (int i = 0; i < sectorSize_ / 4; ++i) fat_ << u32At(s, 4 * i);
    }
  }

  // Follows a chain of the given table; a loop or an index outside the table is damage.
  static QVector<quint32> chain(const QVector<quint32>& table, quint32 start) {
    QVector<quint32> ids;
    QSet<quint32> seen;
    // The id is tested against the table before the table is indexed with it. The seen set stops a
    // loop, so a chain is never longer than the table.
    for (quint32 id = start; id != kEndOfChain; id = table[int(id)]) {
      if (id >= quint32(table.size()) || seen.contains(id)) bad("扇区链无效");
      seen.insert(id);
      ids << id;
    }
    return ids;
  }

  // A size of -1 reads the whole chain (used for the directory and mini FAT). Otherwise reading
  // stops once size bytes are gathered and the surplus is trimmed: size 1000 with 512-byte sectors
  // takes two sectors (1024 bytes) and cuts them to 1000.
  QByteArray readBig(quint32 start, qint64 size) const {
    QByteArray out;
    for (quint32 id : chain(fat_, start)) {
      if (size >= 0 && out.size() >= size) break;
      out += sector(id);
    }
    if (size >= 0) {
      if (out.size() < size) bad("流长度不足");
      out.truncate(int(size));
    }
    return out;
  }

  void readDirectory() {
    // Each 128-byte entry holds a UTF-16 name whose byte count at 0x40 includes a two-byte
    // terminator, hence nameBytes/2 - 1: 18 bytes give 8 characters. The type is at 0x42, the
    // start sector at 0x74 and the size at 0x78.
    const QByteArray dir = readBig(u32At(data_, 0x30), -1);
    for (int at = 0; at + 128 <= dir.size(); at += 128) {
      const int nameBytes = qMin<int>(u16At(dir, at + 0x40), 64);
      QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at),
                                        qMax(0, nameBytes / 2 - 1));
      entries_ << TEntry{name, quint8(dir[at + 0x42]), u32At(dir, at + 0x74),
                         u32At(dir, at + 0x78)};
    }
    // The first entry must be the root (type 5). Its chain in regular sectors holds the mini
    // stream that small streams are cut from.
    if (entries_.isEmpty() || entries_.first().Type != 5) bad("目录无效");
    const TEntry& root = entries_.first();
    if (root.Start < kEndOfChain && root.Size > 0) miniStream_ = readBig(root.Start, root.Size);
    // Without a mini FAT chain, miniFat_ stays empty, and a small stream with content then fails
    // in chain().
    const quint32 miniFatStart = u32At(data_, 0x3C);
    if (miniFatStart < kEndOfChain) {
      const QByteArray table = readBig(miniFatStart, -1);
      for (int i = 0; i + 4 <= table.size(); i += 4) miniFat_ << u32At(table, i);
    }
  }

  // Streams at or above the cutoff come from regular sectors. Smaller ones follow miniFat_ through
  // 64-byte blocks of the mini stream, where block id starts at id * 64.
  QByteArray read(const TEntry& e) const {
    if (e.Size >= miniCutoff_) return readBig(e.Start, e.Size);
    QByteArray out;
    for (quint32 id : chain(miniFat_, e.Start)) {
      if (out.size() >= qint64(e.Size)) break;
      const qint64 at = qint64(id) * 64;
      if (at + 64 > miniStream_.size()) bad("小扇区编号无效");
      out += miniStream_.mid(at, 64);
    }
    if (out.size() < qint64(e.Size)) bad("流长度不足");
    out.truncate(int(e.Size));
    return out;
  }

  const QByteArray& data_;
  int sectorSize_ = 512;
  quint32 miniCutoff_ = 4096;
  QVector<quint32> fat_, miniFat_;
  QByteArray miniStream_;
  QVector<TEntry> entries_;
};

// ---- BIFF8 records ------------------------------------------------------------------------------

struct TRecord {
  // The record type from its four-byte header.
  quint16 Type;
  // The payload only, without the header.
  QByteArray Data;
};

// The record's data followed by the data of its CONTINUE records, kept apart because a string
// continued in the next piece starts there with a fresh flag byte.
class TPieces {
 public:
  // The read position is the pair piece_/pos_. Numbers may run across a piece boundary, since
  // settle just moves on; String instead treats a boundary as the start of a fresh flag byte.
  explicit TPieces(QVector<QByteArray> pieces) : pieces_(std::move(pieces)) {}

  quint8 U8() {
    settle();
    return quint8(pieces_[piece_][pos_++]);
  }
  // Each byte is read into its own variable first: the operands of "|" may be evaluated in
  // either order, and the bytes must be taken low one first.
  quint16 U16() {
    const quint16 low = U8();
    const quint16 high = U8();
    return quint16(low | high << 8);
  }
  quint32 U32() {
    const quint32 low = U16();
    const quint32 high = U16();
    return low | high << 16;
  }
  // Crosses pieces as needed; running out of data throws through settle.
  void Skip(qint64 n) {
    while (n > 0) {
      settle();
      const qint64 step = qMin<qint64>(n, pieces_[piece_].size() - pos_);
      pos_ += int(step);
      n -= step;
    }
  }
  // Makes the same advance as settle, but reports the end instead of throwing, so the SST loop can
  // stop when strings run out before the declared count.
  bool AtEnd() {
    while (piece_ < pieces_.size() && pos_ >= pieces_[piece_].size()) ++piece_, pos_ = 0;
    return piece_ >= pieces_.size();
  }

  // A BIFF8 unicode string: count (8 or 16 bits), flags, optional run and phonetic sizes, the
  // characters (possibly continued in the next piece), then the run and phonetic data skipped.
  QString String(bool longCount) {
    // Flag 0x01 means 16-bit characters, 0x08 adds a run count (four bytes per run), and 0x04 adds
    // a phonetic byte size. For example, count 3 with flags 0x01 takes six character bytes.
    const int count = longCount ? U16() : U8();
    const quint8 flags = U8();
    const int runs = (flags & 0x08) ? U16() : 0;
    const quint32 phonetic = (flags & 0x04) ? U32() : 0;
    bool wide = flags & 0x01;
    QString text;
    text.reserve(qMin(count, 65536));
    for (int i = 0; i < count; ++i) {
      // A piece that ends mid-string is followed by a new flag byte, so the width can change
      // within one string.
      if (pos_ >= pieces_.value(piece_).size()) {
        nextPiece();
        wide = U8() & 0x01;
      }
      text += wide ? QChar(U16()) : QChar(U8());
    }
    Skip(qint64(runs) * 4);
    Skip(phonetic);
    return text;
  }

 private:
  void settle() {
    while (piece_ < pieces_.size() && pos_ >= pieces_[piece_].size()) ++piece_, pos_ = 0;
    if (piece_ >= pieces_.size()) bad("记录长度不足");
  }
  void nextPiece() {
    ++piece_;
    pos_ = 0;
    if (piece_ >= pieces_.size()) bad("字符串不完整");
  }

  QVector<QByteArray> pieces_;
  int piece_ = 0;
  int pos_ = 0;
};

// BIFF record type numbers matched by the switches below.
constexpr quint16 kFormula = 0x0006, kEof = 0x000A, kDateMode = 0x0022, kContinue = 0x003C,
                  kBoundSheet = 0x0085, kMulRk = 0x00BD, kXf = 0x00E0, kSst = 0x00FC,
                  kLabelSst = 0x00FD, kNumber = 0x0203, kLabel = 0x0204, kBoolErr = 0x0205,
                  kString = 0x0207, kRk = 0x027E, kFormat = 0x041E, kBof = 0x0809;

// Each record is a 16-bit type, a 16-bit length and that many bytes. Fewer than four remaining
// bytes end the stream quietly, while a header whose body overruns the data is damage.
class TRecordStream {
 public:
  TRecordStream(const QByteArray& data, qint64 at) : data_(data), pos_(at) {}
  bool Next(TRecord& record) {
    if (pos_ + 4 > data_.size()) return false;
    record.Type = u16At(data_, pos_);
    const int len = u16At(data_, pos_ + 2);
    if (pos_ + 4 + len > data_.size()) bad("记录被截断");
    record.Data = data_.mid(pos_ + 4, len);
    pos_ += 4 + len;
    return true;
  }
  // The CONTINUE records that follow the current one.
  QVector<QByteArray> Continues() {
    QVector<QByteArray> out;
    while (pos_ + 4 <= data_.size() && u16At(data_, pos_) == kContinue) {
      TRecord r;
      Next(r);
      out << r.Data;
    }
    return out;
  }

 private:
  const QByteArray& data_;
  qint64 pos_;
};

// With bit 1 set, the upper 30 bits are a signed integer; with it clear, they are the top 30 bits
// of a double whose low bits are zero. Bit 0 divides by 100: 0x192 is 100, and 0x193 is 1.0.
double decodeRk(quint32 rk) {
  double value;
  if (rk & 0x02) {
    value = double(qint32(rk) >> 2);
  } else {
    const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x01) ? value / 100 : value;
}

// Read once from the globals part and then shared, read-only, by every sheet of the book.
struct TGlobals {
  QStringList Strings;
  QHash<int, bool> CustomDate;  // format id → is a date
  // The format id of each XF record, in order of appearance, indexed by the XF number stored in a
  // cell record.
  QVector<int> XfFormat;
  bool Date1904 = false;
  struct TBoundSheet {
    QString Name;
    quint32 Offset;
  };
  QVector<TBoundSheet> Sheets;

  // An XF number outside the table, or a format that is not a date, leaves the double. A FORMAT
  // record overrides the built-in list for its id.
  QVariant Number(double value, int xf) const {
    if (xf >= 0 && xf < XfFormat.size()) {
      const int id = XfFormat[xf];
      const bool isDate =
          CustomDate.contains(id) ? CustomDate[id] : sheetreader::IsBuiltinDateFormat(id);
      if (isDate) return sheetreader::SerialToDate(value, Date1904);
    }
    return value;
  }
};

// Reads from the stream's first BOF up to the first EOF; records of other types are passed over.
TGlobals readGlobals(const QByteArray& stream) {
  TGlobals g;
  TRecordStream records(stream, 0);
  TRecord r;
  if (!records.Next(r) || r.Type != kBof) bad("工作簿流无效");
  // Earlier versions keep their text in the code page and have no shared strings.
  if (u16At(r.Data, 0) != 0x0600) bad("只支持 Excel 97-2003 格式");
  while (records.Next(r) && r.Type != kEof) {
    switch (r.Type) {
      case kDateMode:
        g.Date1904 = u16At(r.Data, 0) == 1;
        break;
      case kXf:
        // The format id sits in bytes 2-3 of an XF record.
        g.XfFormat << u16At(r.Data, 2);
        break;
      case kFormat: {
        // A FORMAT record is the format id followed by the code as a string with a 16-bit count.
        TPieces p({r.Data});
        const int id = p.U16();
        g.CustomDate[id] = sheetreader::IsDateFormatCode(p.String(true));
        break;
      }
      case kBoundSheet: {
        TPieces p({r.Data});
        // The offset is where the sheet's BOF lies in the stream. Entries whose kind byte is not 0
        // are left out, so indexes agree with Names().
        const quint32 offset = p.U32();
        p.U8();
        const quint8 kind = p.U8();
        const QString name = p.String(false);
        if (kind != 0) break;
        if (g.Sheets.size() >= sheetreader::kMaxSheets)
          throw TBadFile{sheetreader::TooManySheets(), false};
        g.Sheets << TGlobals::TBoundSheet{name, offset};
        break;
      }
      case kSst: {
        // The table can outgrow one record, so its CONTINUE pieces are joined. The first 32-bit
        // count is skipped; the second gives how many strings to read, and the loop also stops
        // when data runs out.
        QVector<QByteArray> pieces{r.Data};
        pieces += records.Continues();
        TPieces p(pieces);
        p.U32();
        const quint32 unique = p.U32();
        for (quint32 i = 0; i < unique && !p.AtEnd(); ++i) {
          // An empty string takes three bytes: a modest file could otherwise hold millions.
          if (g.Strings.size() >= sheetreader::kMaxCells)
            throw TBadFile{sheetreader::TooManyStrings(), false};
          g.Strings << p.String(true);
        }
        break;
      }
      default:
        break;
    }
  }
  return g;
}

// The most rows and columns an .xls sheet can hold.
constexpr int kMaxRows = 65536, kMaxColumns = 256;

// Cells of one sheet go to the collector; a position the format cannot hold is damage.
class TSheetCells {
 public:
  explicit TSheetCells(sheetreader::TCellCollector& cells) : cells_(cells) {}
  void Place(int row, int column, const QVariant& value) {
    // A position outside the format throws before reaching the collector, and the collector counts
    // the cell against the shared budget.
    if (row >= kMaxRows || column >= kMaxColumns) bad("单元格位置超出范围");
    cells_.Put(row, column, value);
  }

 private:
  sheetreader::TCellCollector& cells_;
};

// Starts at the sheet's offset, which must hold a BOF, and stops at that sheet's EOF. Each cell
// record begins with row, column and XF number at bytes 0, 2 and 4.
void readSheet(const QByteArray& stream, quint32 offset, const TGlobals& g,
               sheetreader::TCellCollector& collector) {
  TSheetCells grid(collector);
  TRecordStream records(stream, offset);
  TRecord r;
  if (!records.Next(r) || r.Type != kBof) bad("工作表位置无效");
  int formulaRow = -1, formulaColumn = -1;  // a string result follows in a STRING record
  while (records.Next(r) && r.Type != kEof) {
    const QByteArray& d = r.Data;
    switch (r.Type) {
      case kLabelSst: {
        // The shared string index is at byte 6 and is checked against the table before use.
        const quint32 index = u32At(d, 6);
        if (index >= quint32(g.Strings.size())) bad("共享字符串编号无效");
        grid.Place(u16At(d, 0), u16At(d, 2), g.Strings[int(index)]);
        break;
      }
      case kLabel: {
        // An inline string follows the six-byte cell header.
        TPieces p({d.mid(6)});
        grid.Place(u16At(d, 0), u16At(d, 2), p.String(true));
        break;
      }
      case kNumber:
        grid.Place(u16At(d, 0), u16At(d, 2), g.Number(doubleAt(d, 6), u16At(d, 4)));
        break;
      case kRk:
        grid.Place(u16At(d, 0), u16At(d, 2), g.Number(decodeRk(u32At(d, 6)), u16At(d, 4)));
        break;
      case kMulRk: {
        const int row = u16At(d, 0), first = u16At(d, 2);
        // After the row and first column come 6-byte XF/RK pairs, and then two bytes for the last
        // column, which the division drops: 24 bytes give (24 - 6) / 6 = 3 cells.
        const int count = (d.size() - 6) / 6;
        for (int i = 0; i < count; ++i)
          grid.Place(row, first + i,
                g.Number(decodeRk(u32At(d, 4 + 6 * i + 2)), u16At(d, 4 + 6 * i)));
        break;
      }
      case kBoolErr: {
        if (d.size() < 8) bad("记录长度不足");
        // Byte 7 is 0 for a boolean held in byte 6; error codes leave the cell empty.
        if (d[7] == 0) grid.Place(u16At(d, 0), u16At(d, 2), bool(d[6]));
        break;
      }
      case kFormula: {
        const int row = u16At(d, 0), column = u16At(d, 2);
        // The result takes 8 bytes from byte 6. When bytes 12-13 are 0xFFFF it is not a number,
        // and byte 6 gives the kind: 0 for a string that arrives in the next STRING record, 1 for
        // a boolean in byte 8.
        if (u16At(d, 12) != 0xFFFF) {
          grid.Place(row, column, g.Number(doubleAt(d, 6), u16At(d, 4)));
        } else if (d[6] == 0) {
          formulaRow = row;
          formulaColumn = column;
        } else if (d[6] == 1) {
          grid.Place(row, column, bool(d[8]));
        }
        break;  // errors and empty strings stay empty
      }
      case kString: {
        // The string is placed only if the preceding formula announced one. The position is
        // cleared either way, so a stray STRING is never attached to an older formula.
        if (formulaRow >= 0) {
          QVector<QByteArray> pieces{d};
          pieces += records.Continues();
          TPieces p(pieces);
          grid.Place(formulaRow, formulaColumn, p.String(true));
        }
        formulaRow = -1;
        break;
      }
      default:
        break;
    }
  }
}

// The compound file opened and the workbook globals read; damage is reported as EError.
class TXlsBook {
 public:
  // TCompoundFile holds only a reference and is local, so the stream is copied into stream_. A
  // missing "Workbook" stream falls back to "Book".
  TXlsBook(const QByteArray& data, const QString& path) : path_(path) {
    guarded([&] {
      const TCompoundFile file(data);
      stream_ = file.Stream("Workbook");
      if (stream_.isEmpty()) stream_ = file.Stream("Book");
      if (stream_.isEmpty()) bad("缺少工作簿流");
      globals_ = readGlobals(stream_);
    });
  }

  QStringList Names() const {
    QStringList names;
    for (const auto& s : globals_.Sheets) names << s.Name;
    return names;
  }

  // A bad index fails directly with EError. Finish runs outside guarded because the collector
  // raises EError itself.
  TSheet Sheet(int index, sheetreader::TBudget& budget) const {
    if (index < 0 || index >= globals_.Sheets.size())
      sheetreader::Fail(path_, QStringLiteral("没有第 %1 个工作表").arg(index + 1));
    const auto& entry = globals_.Sheets[index];
    sheetreader::TCellCollector cells(path_, entry.Name, budget);
    guarded([&] { readSheet(stream_, entry.Offset, globals_, cells); });
    return cells.Finish();
  }

 private:
  // Turns TBadFile into EError naming the file; other exceptions pass through.
  template <typename F>
  void guarded(F work) const {
    try {
      work();
    } catch (const TBadFile& e) {
      sheetreader::Fail(path_, e.Damaged ? "文件已损坏 (" + e.Reason + ")" : e.Reason);
    }
  }

  QString path_;
  QByteArray stream_;
  TGlobals globals_;
};

}  // namespace

// Each call parses the compound file and globals again.
QStringList ReadXlsSheetNames(const QByteArray& data, const QString& path) {
  return TXlsBook(data, path).Names();
}

// A fresh budget, so the limits apply to this one sheet.
TSheet ReadXlsSheet(const QByteArray& data, int index, const QString& path) {
  sheetreader::TBudget budget;
  return TXlsBook(data, path).Sheet(index, budget);
}

// One book and one budget for all sheets, so the limits cover them together.
QVector<TSheet> ReadXlsWorkbook(const QByteArray& data, const QString& path) {
  const TXlsBook book(data, path);
  sheetreader::TBudget budget;
  QVector<TSheet> sheets;
  for (int i = 0; i < book.Names().size(); ++i) sheets << book.Sheet(i, budget);
  return sheets;
}
