// The record browser's first page done plainly: a QTableView over a run
// table's newest 32 768 live records, the six columns of the browser's list
// decoded with one pread of the record when a row is shown.
//
// Usage: bare_record_table FILE.DBF scan|noscan
//   scan    the live records are found first, one pread per record from the
//           newest, as a list that skips deleted records must;
//   noscan  the rows are the newest record numbers, no record read before
//           the page is drawn.
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMaxRows = 32768;

struct Field {
    int offset = 0;
    int length = 0;
};

// A dBase table's layout: record count, header and record length, and the
// place of the fields the list shows.
struct Table {
    int fd = -1;
    int32_t records = 0;
    int headerLength = 0;
    int recordLength = 0;
    std::array<Field, 6> columns{};

    bool open(const char* path) {
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
        unsigned char header[32];
        if (fd < 0 || ::pread(fd, header, sizeof header, 0) != sizeof header)
            return false;
        std::memcpy(&records, header + 4, 4);
        headerLength = header[8] | header[9] << 8;
        recordLength = header[10] | header[11] << 8;
        const char* names[] = {"PATNAME", "INVDATE", "INVTIME", "INVNAME", "PATBORN", "PATGENDER"};
        std::vector<unsigned char> fields(static_cast<size_t>(headerLength));
        if (::pread(fd, fields.data(), fields.size(), 0) != headerLength)
            return false;
        int offset = 1; // after the deletion mark
        for (int at = 32; at + 32 <= headerLength && fields[at] != 0x0D; at += 32) {
            const int length = fields[at + 16];
            for (size_t c = 0; c < columns.size(); ++c)
                if (std::strncmp(reinterpret_cast<const char*>(&fields[at]), names[c], 11) == 0)
                    columns[c] = {offset, length};
            offset += length;
        }
        return true;
    }

    bool read(int32_t number, std::vector<char>& record) const {
        record.resize(static_cast<size_t>(recordLength));
        const off_t at = headerLength + static_cast<off_t>(number - 1) * recordLength;
        return ::pread(fd, record.data(), record.size(), at) == recordLength;
    }
};

class RecordModel : public QAbstractTableModel {
  public:
    RecordModel(const Table& table, std::vector<int32_t> numbers)
        : table_(table), numbers_(std::move(numbers)) {}

    int rowCount(const QModelIndex& = {}) const override {
        return static_cast<int>(numbers_.size());
    }
    int columnCount(const QModelIndex& = {}) const override {
        return static_cast<int>(table_.columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        const int32_t number = numbers_[static_cast<size_t>(index.row())];
        if (number != decoded_) {
            if (!table_.read(number, record_))
                return {};
            decoded_ = number;
        }
        const Field& f = table_.columns[static_cast<size_t>(index.column())];
        std::string text(record_.data() + f.offset, static_cast<size_t>(f.length));
        text.erase(text.find_last_not_of(' ') + 1);
        return QString::fromLatin1(text.c_str());
    }

  private:
    const Table& table_;
    std::vector<int32_t> numbers_;
    mutable std::vector<char> record_;
    mutable int32_t decoded_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Table table;
    if (argc != 3 || !table.open(argv[1])) {
        std::fprintf(stderr, "usage: bare_record_table FILE.DBF scan|noscan\n");
        return 2;
    }
    const bool scan = std::strcmp(argv[2], "scan") == 0;
    std::vector<int32_t> numbers;
    std::vector<char> record;
    for (int32_t n = table.records; n >= 1 && numbers.size() < kMaxRows; --n)
        if (!scan || (table.read(n, record) && record[0] == ' '))
            numbers.push_back(n);
    RecordModel model(table, std::move(numbers));
    QTableView view;
    view.setModel(&model);
    view.resize(900, 600);
    view.show();
    return application.exec();
}
