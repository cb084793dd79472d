// The picture pane with a 4000 x 3000 JPEG scan: the time from choosing it in the picture list
// to its fitted picture painted (decode, layout and the nearest-filter paint), and the Lanczos
// repaint that follows half a second later.

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/image_controls.h"
#include "studio/pictures/folder_image_pane.h"
#include "studio/pictures/picture_host.h"
#include "tests/support/temp_env.h"

#include "drawing/bitmap32.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class BenchPictureHost final : public TPictureHost {
public:
    QString folder;
    QString FileListFolder() const override { return folder; }
    QString SelectedTreeFolder() const override { return folder; }
    QString FileViewRowPath(const QString& name) const override { return folder + u'/' + name; }
    QString WebArtistPick() const override { return {}; }
    QString WebAlbumPick() const override { return {}; }
    void ShowNamingOptions() override {}
};

// A scan-like picture: gradients and some detail, so the JPEG is of a realistic size.
void writeScan(const QString& path, int width, int height)
{
    QImage scan(width, height, QImage::Format_RGB32);
    QPainter painter(&scan);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(scan.rect(), gradient);
    painter.setPen(Qt::white);
    for (int i = 0; i < width; i += 37)
        painter.drawLine(i, 0, width - i, height);
    painter.end();
    scan.save(path, "JPEG", 90);
}

struct PaneBench {
    PaneBench()
    {
        host.folder = zv::test::TempEnv::root() + QStringLiteral("/scans");
        QDir().mkpath(host.folder);
        writeScan(host.folder + QStringLiteral("/a-small.jpg"), 400, 300);
        writeScan(host.folder + QStringLiteral("/b-large.jpg"), 4000, 3000);
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetClientSize(800, 648);
        pane = new TFolderImagePane(form.get(), host);
        pane->SetParent(form.get());
        pane->SetBounds(0, 0, 800, 648);
        form->Show();
        pane->UpdateFolderImage(host.folder);
    }
    void paint() { pane->FolderImage->Widget()->repaint(); }

    vcl::FakeClock clock;
    BenchPictureHost host;
    std::unique_ptr<vcl::TForm> form;
    TFolderImagePane* pane;
};

void BM_ChooseLargeScanToFittedPicture(benchmark::State& state)
{
    PaneBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.pane->cbImages->SetItemIndex(0);
        bench.paint();
        state.ResumeTiming();
        bench.pane->cbImages->SetItemIndex(1);
        bench.paint();
    }
    state.counters["width"] = bench.pane->FolderImage->Width();
    state.counters["height"] = bench.pane->FolderImage->Height();
}
BENCHMARK(BM_ChooseLargeScanToFittedPicture)->Unit(benchmark::kMillisecond);

void BM_LanczosRepaintOfLargeScan(benchmark::State& state)
{
    PaneBench bench;
    bench.pane->cbImages->SetItemIndex(1);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A resize: the cheap filter again and the timer restarted.
        bench.pane->SetBounds(0, 0, 800 - (++step % 2) * 20, 648);
        QApplication::processEvents();
        bench.paint();
        state.ResumeTiming();
        bench.clock.Advance(500);
    }
    state.counters["width"] = bench.pane->FolderImage->Width();
}
BENCHMARK(BM_LanczosRepaintOfLargeScan)->Unit(benchmark::kMillisecond);

// The share of the first figure that is the decoding alone.
void BM_DecodeLargeScan(benchmark::State& state)
{
    PaneBench bench;
    const QString path = bench.host.folder + QStringLiteral("/b-large.jpg");
    for (auto _ : state) {
        TBitmap32 bitmap;
        benchmark::DoNotOptimize(bitmap.LoadFromImageFile(path));
    }
}
BENCHMARK(BM_DecodeLargeScan)->Unit(benchmark::kMillisecond);

}  // namespace
