// Several stations on one run table: while another process reads, writes or
// stores, a run is stored in the table (it waits its turn) and never sent to
// the recovery table; every record reads back whole.
#include "database/base_settings.h"
#include "database/record_rows.h"
#include "database/store_run.h"
#include "run_fixture.h"
#include "support/scoped_data_folder.h"
#include "support/wait.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vokarin::test {
namespace {

// Another station: a child process that runs `hold` and tells the parent
// when it has taken the table, then exits 0 when everything it did worked.
class Station {
  public:
    // `hold(ready)` calls ready() once it holds what it holds.
    explicit Station(std::function<bool(const std::function<void()>&)> hold) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            RecordingMessageSink quiet;
            const bool ok = hold([&] { (void)!::write(ready[1], "r", 1); });
            ::_exit(ok ? 0 : 1);
        }
        ::close(ready[1]);
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1) << "the station did not take the table";
        ::close(ready[0]);
    }
    // The child's exit status once it has ended.
    int finish() {
        int status = 0;
        EXPECT_EQ(::waitpid(child_, &status, 0), child_);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }

  private:
    pid_t child_ = -1;
};

// Stays: the other station holds the table a while on purpose, so the run waits its turn.
void pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

class SeveralStations : public ::testing::Test {
  protected:
    SeveralStations() { createRunTable(table, {{.subject = "First"}, {.subject = "Second"}}); }

    // The subjects of every record of the table, in order, each record
    // checked against the record of its subject.
    std::vector<std::string> subjectsReadBack() {
        std::vector<std::string> subjects;
        CRunBase base("");
        EXPECT_TRUE(base.OpenRunTable(table, DbfAccess::ReadShared));
        for (int32_t n = 1; n <= base.RecordCount(); ++n) {
            base.DecodeRecord(n);
            const std::string subject = base.Record().header.subjectName;
            EXPECT_EQ(recordTexts(base.Record()), recordTexts(makeRecord({.subject = subject})))
                << "record " << n;
            subjects.push_back(subject);
        }
        return subjects;
    }

    TempDir home;
    ScopedDataFolder data;
    RecordingMessageSink sink;
    std::string settings = home.file("VKRBASE.CFG");
    std::string table = home.file("VKRBASE.DBF");
    std::string recovery = data.folder() + "RECOVERY.DBF";
};

TEST_F(SeveralStations, ARunIsStoredWhateverAnotherStationIsDoingWithTheTable) {
    using Hold = std::function<bool(const std::function<void()>&)>;
    const std::string path = table;
    struct Case {
        const char* what;
        Hold hold;
        std::vector<std::string> subjects; // afterwards, in record order
    } cases[] = {
        {"a browser between its reads",
         [&](auto ready) {
             CRunBase browser(settings);
             if (!browser.OpenBase())
                 return false;
             browser.Close();
             RecordRows rows(browser);
             rows.Fill();
             ready();
             pause();
             return rows.Count() == 2;
         },
         {"First", "Second", "Run"}},
        {"a browser in the middle of a read",
         [&](auto ready) {
             CRunBase browser("");
             if (!browser.OpenRunTable(path, DbfAccess::ReadShared))
                 return false;
             ready();
             pause();
             browser.DecodeRecord(1);
             return true;
         },
         {"First", "Second", "Run"}},
        {"a browser deleting a run",
         [&](auto ready) {
             CRunBase browser("");
             if (!browser.OpenRunTable(path))
                 return false;
             ready();
             pause();
             browser.Selection() = {1};
             return browser.DeleteSelected();
         },
         {"First", "Second", "Run"}},
        {"another station storing its run",
         [&](auto ready) {
             CRunBase station(settings);
             if (!station.OpenBase())
                 return false;
             ready();
             pause();
             station.AppendRun(makeRecord({.subject = "Other"}));
             station.Close();
             return true;
         },
         {"First", "Second", "Other", "Run"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        createRunTable(table, {{.subject = "First"}, {.subject = "Second"}});
        Station other(c.hold);
        const StoredRun stored = storeRun(settings, makeRecord({.subject = "Run"}));
        EXPECT_EQ(other.finish(), 0);
        EXPECT_TRUE(stored.stored()) << cp1251ToUtf8(stored.failure);
        EXPECT_EQ(stored.record, static_cast<int32_t>(c.subjects.size()));
        EXPECT_EQ(subjectsReadBack(), c.subjects);
        EXPECT_FALSE(File::exists(recovery)) << "nothing went to the recovery table";
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SeveralStations, TwoStationsStoringAtOnceBothStoreEveryRun) {
    constexpr int kRuns = 40;
    auto storeMany = [&](const char* prefix) {
        return [this, prefix](const std::function<void()>& ready) {
            ready();
            for (int i = 0; i < kRuns; ++i) {
                const std::string subject = prefix + std::to_string(i);
                if (!storeRun(settings, makeRecord({.subject = subject})).stored())
                    return false;
            }
            return true;
        };
    };
    Station a(storeMany("A"));
    Station b(storeMany("B"));
    EXPECT_EQ(a.finish(), 0);
    EXPECT_EQ(b.finish(), 0);

    const std::vector<std::string> subjects = subjectsReadBack();
    ASSERT_EQ(subjects.size(), 2u + 2 * kRuns);
    EXPECT_EQ(std::set<std::string>(subjects.begin(), subjects.end()).size(), subjects.size())
        << "each run once";
    // Each station's runs in the order it stored them.
    for (const char* prefix : {"A", "B"}) {
        int next = 0;
        for (const std::string& s : subjects)
            if (s[0] == prefix[0]) {
                EXPECT_EQ(s, prefix + std::to_string(next++));
            }
        EXPECT_EQ(next, kRuns);
    }
    EXPECT_FALSE(File::exists(recovery));
}

TEST_F(SeveralStations, ARunWaitsOnlySoLongForATableThatIsNeverLetGo) {
    // An office holding the table for writing for longer than a station
    // waits: the run goes to the recovery table, with the cause.
    Station office([&](auto ready) {
        CRunBase held("");
        if (!held.OpenRunTable(table))
            return false;
        ready();
        // Held until the station has given up and sent the run to the recovery table.
        return waitFor([&] { return File::exists(recovery); });
    });
    const StoredRun stored = storeRun(settings, makeRecord({.subject = "Run"}));
    EXPECT_FALSE(stored.stored());
    EXPECT_NE(stored.failure.find(table), std::string::npos);
    EXPECT_TRUE(stored.recovered());
    EXPECT_EQ(office.finish(), 0);
}

} // namespace
} // namespace vokarin::test
