// The submission form filled in the real web view (the probe, on Qt's offscreen platform and on
// an X server of the test's own): the focused song's number picks the fields, and tag texts
// holding quotes and a script's end tag arrive as plain field values.
#include "studio/rows/file_row.h"
#include "studio/web/web_queries.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/files.h"
#include "tests/support/web_probe.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <tuple>
#include <vector>

namespace {

// The smallest row list the form script can be built from: it owns its rows, has no selection, and
// reports the second row as focused.
class TSubmissionRows final : public TRowListView {
public:
    int Count() const override { return int(rows.size()); }
    TFileRow& Row(int index) const override { return *rows.at(size_t(index)); }
    bool IsSelected(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    int FocusedIndex() const override { return 1; }
    std::vector<std::unique_ptr<TFileRow>> rows;
};

// Both kinds of quote would end a string literal in a script. The end tag would close the script
// element even inside a literal, and the script after it would then change the document's title.
const QString kHostileTitle
    = QStringLiteral("Say \"Hi\" '</script><script>document.title=\"owned\"</script>");

void expectSubmissionFormFilled(const QProcessEnvironment& env)
{
    TSubmissionRows rows;
    // The row order matters: index 1, the focused one, must be track 5 with the difficult title.
    for (const auto& [track, title, length] :
         {std::tuple {"4", QStringLiteral("Low Tide"), "3:10"}, std::tuple {"5", kHostileTitle, "4:05"}}) {
        auto row = std::make_unique<TFileRow>();
        row->Texts[kColTrack] = QLatin1String(track);
        row->Texts[kColTitle] = title;
        row->Texts[kColLength] = QLatin1String(length);
        row->Texts[kColArtist] = QStringLiteral("Nova Lanterns");
        row->Texts[kColAlbum] = QStringLiteral("Harbour Songs");
        rows.rows.push_back(std::move(row));
    }
    QByteArray page = "<html><head><title>add</title></head><body><form>"
                      "<input name=\"releasename\"><input name=\"id_query\">";
    for (int n = 0; n < 6; ++n)
        page += QStringLiteral("<input name=\"track%1\"><input name=\"tracklength%1\"%2>")
                    .arg(n)
                    .arg(n == 3 ? QStringLiteral(" value=\"?:??\"") : QString())
                    .toUtf8();
    page += "</form></body></html>";
    const QString file = zv::test::writeFile(QStringLiteral("submission/add.htm"), page);
    // One JSON text carries six field values, then the number of scripts and the title. Zero
    // scripts and the unchanged "add" show that the tag text was neither parsed as markup nor run.
    const QString readBack = QStringLiteral(
        "JSON.stringify(['track4','tracklength4','track3','tracklength3','releasename','id_query'].map("
        "function(n){return document.getElementsByName(n)[0].value;}).concat([document.scripts.length,"
        "document.title]))");
    // The filling script comes first in the list and the reading one second, so values[1] holds
    // what the form contains after filling.
    const zv::test::WebProbeRun run = zv::test::runWebProbe(zv::test::programPath("zv-web-probe"), env, file,
                                                            {BrainzFormScript(rows), readBack});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.values.size(), 2);
    // Compact output has no white space, like that of JSON.stringify, so the two can be compared
    // as plain text. The artist is expected in id_query.
    const QString expected = QString::fromUtf8(
        QJsonDocument(QJsonArray {kHostileTitle, QStringLiteral("4:05"), QStringLiteral("Low Tide"),
                                  QStringLiteral("3:10"), QStringLiteral("Harbour Songs"),
                                  QStringLiteral("Nova Lanterns"), 0, QStringLiteral("add")})
            .toJson(QJsonDocument::Compact));
    EXPECT_EQ(run.values[1], expected);
}

TEST(BrainzFormOffscreen, TrackFiveFillsTheFourthFieldsAndTagTextStaysText)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is inherited; only the platform plugin is replaced, so no
    // display is needed.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    expectSubmissionFormFilled(env);
}

TEST(BrainzFormOnXvfb, TrackFiveFillsTheFourthFieldsAndTagTextStaysText)
{
    // The server object lives until the end of the test because the probe connects to its display.
    // An empty display name means there is no server to use, and why() tells the reason.
    zv::test::Xvfb server;
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    expectSubmissionFormFilled(env);
}

}  // namespace
