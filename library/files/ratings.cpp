/*
 * Wraps a COM object that keeps the ratings, turning its error results into exceptions and QString
 * arguments into strings that live for one call. Create obtains the object and hands its reference
 * to a TRatings, which releases it on destruction. SetRating marks the store modified; Save uses
 * that mark to skip needless writes and clears it once the server has succeeded.
 */
#include "library/files/ratings.h"

#include "foundation/files/daily_backup.h"
#include "foundation/text/log.h"
#include "platform/com/com_runtime.h"
#include "ratings-server/quenbrix_ratings_interface.h"

namespace {

// The server's identifiers, fixed by its type library.
const com::CLSID kRatingsClass = com::MakeGUID("{0AFC4538-4D99-4915-A976-8AD51F4D4EB7}");
const com::IID kRatingsInterface = com::MakeGUID("{69DD4396-D682-4BF3-86A3-15326840F56E}");


// A BSTR argument for one call.
class Bstr {
public:
    explicit Bstr(const QString& text) : value_(com::SysAllocQString(text)) {}
    ~Bstr() { com::SysFreeString(value_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    // The string stays owned by this object. A temporary passed as an argument lives until the
    // full call expression ends, so the pointer is valid throughout the server call.
    operator com::BSTR() const { return value_; }

private:
    com::BSTR value_;
};

void check(const char* operation, com::HRESULT result)
{
    // FAILED is true only for negative results, so S_FALSE and other success codes pass without an
    // exception.
    if (com::FAILED(result))
        throw ERatingsError(operation, result);
}

}  // namespace

ERatingsError::ERatingsError(const char* operation, int result)
    : std::runtime_error(std::string("Ratings server: ") + operation + " failed"), Result(result)
{}

std::unique_ptr<TRatings> TRatings::Create()
{
    void* server = nullptr;
    const com::HRESULT result = com::CoCreateInstance(kRatingsClass, nullptr, com::CLSCTX_INPROC_SERVER,
                                                      kRatingsInterface, &server);
    if (com::FAILED(result) || !server) {
        // The cast to unsigned prints a negative result as its usual eight hex digits, such as
        // 0x80040154 for an unregistered class.
        LogError(QStringLiteral("Ratings server not available: 0x%1")
                     .arg(quint32(result), 8, 16, QLatin1Char('0')));
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here. The reference obtained
    // above passes to the new object without an extra AddRef.
    return std::unique_ptr<TRatings>(new TRatings(static_cast<quillrate::IQuenbrixRatings*>(server)));
}

TRatings::TRatings(quillrate::IQuenbrixRatings* server) : server_(server)
{}

TRatings::~TRatings()
{
    server_->Release();
}

void TRatings::Load(const QString& fileName)
{
    check("Load", server_->Load(Bstr(fileName)));
}

void TRatings::Save(const QString& fileName)
{
    if (!Modified && fileName.isEmpty())
        return;
    // This name only selects the file to back up; the server still receives the caller's name,
    // even when that is empty.
    QString target = fileName;
    if (target.isEmpty())
        target = FileName.isEmpty() ? GetFileName() : FileName;
    MakeBackupFile(target, false, kDailyBackupMinutes);
    check("Save", server_->Save(Bstr(fileName)));
    // Reached only when the server's save did not raise, so a failed save is tried again by the
    // next call.
    Modified = false;
}

int TRatings::GetRating(const QString& artist, const QString& album, const QString& title, int track)
{
    std::lock_guard guard(lock_);
    std::int32_t rating = -2;
    check("GetRating", server_->GetRating(Bstr(artist), Bstr(album), track, Bstr(title), &rating));
    return rating;
}

void TRatings::SetRating(const QString& artist, const QString& album, int rating, const QString& title,
                         int track)
{
    std::lock_guard guard(lock_);
    // Compared with S_OK directly because check would let S_FALSE through as a success.
    const com::HRESULT result = server_->SetRating(Bstr(artist), Bstr(album), track, Bstr(title), rating);
    if (result != com::S_OK)
        throw ERatingsError("SetRating", result);
    Modified = true;
}

QString TRatings::GetFileName()
{
    com::BSTR name = nullptr;
    server_->get_Filename(&name);
    const QString text = com::QStringFromBSTR(name);
    com::SysFreeString(name);
    return text;
}

bool TRatings::IsLoaded()
{
    com::VARIANT_BOOL valid = 0;
    return com::SUCCEEDED(server_->get_IsValid(&valid)) && valid == 1;
}
