#include "ratings-server/ratings_document.h"

#include "ratings-server/name_index.h"
#include "ratings-server/ratings_writer.h"
#include "ratings-server/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <pugixml.hpp>

#include <cstring>
#include <new>

using namespace com;

const char RatingsDocument::kEmptyTemplate[]
    = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<XML>\r\n\t<Ratings>\r\n\t</Ratings>\r\n</XML>";

namespace {

const char* const kName = "Name";
const char* const kRating = "R";
const char* const kTrack = "T";
const char* const kOldRating = "Rating";

// The deepest element of the format: XML, a wrapper some files have, Ratings, Artist, Album,
// Song; songs lie three levels below the container. A deeper file is no ratings file, and
// saving it would indent every level once more.
constexpr int kMaxElementDepth = 6;
constexpr int kLevelsBelowContainer = 3;

// Names are stored and searched with ampersands and double quotes turned into "_". An XML
// attribute cannot hold a zero character, so a name ends at its first one (a multi-value tag
// text), the same way when it is stored and when it is searched.
QByteArray storedName(const QString& name)
{
    QByteArray utf8 = name.toUtf8();
    if (const qsizetype zero = utf8.indexOf('\0'); zero >= 0)
        utf8.truncate(zero);
    utf8.replace('&', '_');
    utf8.replace('"', '_');
    return utf8;
}

bool isAscii(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// A name searched for: its UTF-8 form, and whether it is plain ASCII (nearly every name is),
// which is then compared in place without regard to case; anything else goes through Unicode
// case folding.
struct WantedName {
    explicit WantedName(const QByteArray& utf8)
        : bytes(utf8), ascii(isAscii(utf8.constData(), std::size_t(utf8.size())))
    {}
    QByteArray bytes;
    bool ascii;
};

bool sameName(const char* stored, const WantedName& wanted)
{
    const std::size_t length = std::strlen(stored);
    if (wanted.ascii && isAscii(stored, length)) {
        if (length != std::size_t(wanted.bytes.size()))
            return false;
        for (std::size_t i = 0; i < length; ++i)
            if (asciiLower(stored[i]) != asciiLower(wanted.bytes[qsizetype(i)]))
                return false;
        return true;
    }
    return QString::fromUtf8(stored, qsizetype(length))
               .compare(QString::fromUtf8(wanted.bytes), Qt::CaseInsensitive)
        == 0;
}

// The first node from start on (following next siblings) whose attribute equals value.
pugi::xml_node findSibling(pugi::xml_node start, const char* attribute, const QByteArray& value)
{
    const WantedName wanted(value);
    for (pugi::xml_node node = start; node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute found = node.attribute(attribute);
        if (found && sameName(found.value(), wanted))
            return node;
    }
    return {};
}

// A decimal integer; anything else (also an empty text) is 0.
int decimal(const char* text)
{
    bool ok = false;
    const int number = QByteArray(text).toInt(&ok);
    return ok ? number : 0;
}

// S_OK and the attribute read as a number, or S_FALSE when the element has no such attribute.
HRESULT intAttribute(pugi::xml_node node, const char* name, int* value)
{
    if (node.type() != pugi::node_element)
        return E_NOINTERFACE;
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return S_FALSE;
    *value = decimal(attribute.value());
    return S_OK;
}

HRESULT readRating(pugi::xml_node node, int* rating)
{
    int value = 0;
    if (intAttribute(node, kRating, &value) == S_OK || intAttribute(node, kOldRating, &value) == S_OK) {
        *rating = value;
        return S_OK;
    }
    return S_FALSE;
}

HRESULT setIntAttribute(pugi::xml_node node, const char* name, int value)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    return attribute && attribute.set_value(value) ? S_OK : E_OUTOFMEMORY;
}

// Appends <Name Name="name"> to parent; an empty node when out of memory.
pugi::xml_node appendNamed(pugi::xml_node parent, const char* element, const QByteArray& name)
{
    pugi::xml_node node = parent.append_child(element);
    if (node && !node.append_attribute(kName).set_value(name.constData())) {
        parent.remove_child(node);
        return {};
    }
    return node;
}

// Appends <Song T="track" R="rating" Name="name">, the attribute order of the stored files.
pugi::xml_node appendSong(pugi::xml_node album, int track, int rating, const QByteArray& name)
{
    pugi::xml_node song = album.append_child("Song");
    if (song && song.append_attribute(kTrack).set_value(track)
        && song.append_attribute(kRating).set_value(rating)
        && song.append_attribute(kName).set_value(name.constData()))
        return song;
    if (song)
        album.remove_child(song);
    return {};
}

// Whether an element lies more than limit elements deep below the document. Only elements
// have children, so the depth of any node is its element depth. Walked without recursion: the
// parser itself takes any depth.
bool nestsDeeperThan(const pugi::xml_document& document, int limit)
{
    int depth = 1;
    pugi::xml_node node = document.first_child();
    while (node) {
        if (depth > limit && node.type() == pugi::node_element)
            return true;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return false;
}

// Creates a missing file with the template. Written elsewhere and moved into place, so a
// process loading the same file at the same moment never sees it half-written, and a full disk
// leaves no cut template behind; a file that appeared meanwhile is kept.
void createFromTemplate(const QString& fileName, const char* bytes, std::size_t size)
{
    WholeFile file(fileName);
    if (file.Open() && file.Write(bytes, size))
        file.CommitCreating();
}

}  // namespace

struct RatingsDocument::Impl {
    pugi::xml_document document;
    // Before any load the root is a detached "XML" element, kept in a document of its own.
    pugi::xml_document detached;
    pugi::xml_node rootNode;
    pugi::xml_node xmlElement;
    pugi::xml_node container;
    QString fileName;
    bool loaded = false;
    // Artists by name, and the albums of each artist by name.
    NameIndex artists;
    QHash<pugi::xml_node_struct*, NameIndex> albums;

    void buildIndexes()
    {
        artists.Build(container, kName);
        albums.clear();
        for (pugi::xml_node artist = container.first_child(); artist; artist = artist.next_sibling())
            if (artist.type() == pugi::node_element)
                albums[artist.internal_object()].Build(artist, kName);
    }

    pugi::xml_node findArtist(const QByteArray& artist) const
    {
        return container ? artists.Find(artist) : pugi::xml_node();
    }

    pugi::xml_node findAlbum(pugi::xml_node artist, const QByteArray& album) const
    {
        const auto found = albums.constFind(artist.internal_object());
        return found != albums.cend() ? found->Find(album) : pugi::xml_node();
    }
};

RatingsDocument::RatingsDocument() : d(std::make_unique<Impl>())
{
    d->rootNode = d->detached.append_child("XML");
}

RatingsDocument::~RatingsDocument() = default;

bool RatingsDocument::IsLoaded() const
{
    return d->loaded;
}

QString RatingsDocument::FileName() const
{
    return d->fileName;
}

HRESULT RatingsDocument::LoadFile(const QString& fileName)
{
    d->loaded = false;
    if (fileName.isEmpty())
        return E_INVALIDARG;
    d->container = {};
    d->artists.Clear();
    d->albums.clear();

    // A file that cannot be created still leads to the load, which then reports.
    if (!QFileInfo::exists(fileName))
        createFromTemplate(fileName, kEmptyTemplate, sizeof kEmptyTemplate - 1);

    d->rootNode = {};
    d->xmlElement = {};
    if (const QFileInfo info(fileName); info.exists() && !info.isFile()) {
        // A folder or a device holds no ratings; reading one would wait forever (a pipe) or
        // ask for memory by a size the system makes up (a folder).
        d->document.reset();
        return E_ACCESSDENIED;
    }
    const unsigned options
        = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
    pugi::xml_parse_result parsed = d->document.load_file(QFile::encodeName(fileName).constData(), options);
    if (parsed.status == pugi::status_ok && nestsDeeperThan(d->document, kMaxElementDepth))
        parsed.status = pugi::status_bad_end_element;  // refused as a malformed file is
    if (parsed.status != pugi::status_ok)
        d->document.reset();  // a failed load leaves no part of the file behind
    switch (parsed.status) {
    case pugi::status_ok:
        break;
    case pugi::status_file_not_found:
        return E_ACCESSDENIED;
    case pugi::status_io_error:
        return E_FAIL;
    case pugi::status_out_of_memory:
    case pugi::status_internal_error:
        return E_OUTOFMEMORY;
    default:
        return S_FALSE;  // not well-formed
    }

    d->rootNode = d->document.first_child();
    d->xmlElement = d->rootNode.next_sibling();
    // The text is held and saved as UTF-8. A file declared in another encoding (Latin-1,
    // UTF-16) was converted while read, so its declaration must name what the next save
    // writes, or every save and load would encode its accented names once more.
    if (parsed.encoding != pugi::encoding_utf8 && d->rootNode.type() == pugi::node_declaration)
        if (pugi::xml_attribute encoding = d->rootNode.attribute("encoding"))
            encoding.set_value("utf-8");
    if (!d->xmlElement)
        return S_FALSE;
    int containerDepth = kMaxElementDepth - kLevelsBelowContainer;
    if (const pugi::xml_node first = d->xmlElement.first_child()) {
        // Files whose first child is not the "Ratings" container keep it one level deeper.
        const bool direct = std::strstr(first.name(), "Ratings") != nullptr;
        d->container = direct ? first : first.first_child();
        containerDepth -= direct ? 1 : 0;
    }
    if (nestsDeeperThan(d->document, containerDepth + kLevelsBelowContainer)) {
        d->container = {};
        d->rootNode = {};
        d->xmlElement = {};
        d->document.reset();
        return S_FALSE;
    }
    d->fileName = fileName;
    d->loaded = bool(d->container);
    if (d->loaded)
        d->buildIndexes();
    return S_OK;
}

HRESULT RatingsDocument::SaveFile(const QString& fileName)
{
    if (!fileName.isEmpty())
        d->fileName = fileName;
    if (d->fileName.isEmpty())
        return E_INVALIDARG;
    // Before any load, or after a load that failed, the document holds nothing: writing it
    // would replace the ratings file with an empty one that no load accepts again.
    if (!d->document.first_child())
        return E_FAIL;
    WholeFile file(d->fileName);
    if (!file.Open())
        return E_ACCESSDENIED;
    RatingsWriter writer(file);
    d->document.save(writer, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    if (!writer.ok() || !file.CommitReplacing())
        return E_FAIL;
    return S_OK;
}

HRESULT RatingsDocument::GetRating(const QString& artist, const QString& album, int track,
                                   const QString& song, int* rating) const
{
    *rating = -2;
    const pugi::xml_node artistNode = d->findArtist(storedName(artist));
    if (!artistNode)
        return S_FALSE;
    if (album.isEmpty())
        return readRating(artistNode, rating);
    const pugi::xml_node albumNode = d->findAlbum(artistNode, storedName(album));
    if (!albumNode)
        return S_FALSE;
    if (song.isEmpty())
        return readRating(albumNode, rating);
    pugi::xml_node songNode = findSibling(albumNode.first_child(), kName, storedName(song));
    if (!songNode && track >= 1)
        songNode = findSibling(albumNode.first_child(), kTrack, QByteArray::number(track));
    if (!songNode)
        return S_FALSE;
    return readRating(songNode, rating);
}

HRESULT RatingsDocument::SetRating(const QString& artist, const QString& album, int track,
                                   const QString& song, int rating)
{
    if (!d->container)
        return E_FAIL;
    const QByteArray artistName = storedName(artist);
    const QByteArray albumName = storedName(album);
    const QByteArray songName = storedName(song);

    pugi::xml_node artistNode = d->findArtist(artistName);
    if (!artistNode) {
        artistNode = appendNamed(d->container, "Artist", artistName);
        if (!artistNode)
            return E_OUTOFMEMORY;
        d->artists.Add(artistNode, artistName.constData());
    }

    pugi::xml_node albumNode = d->findAlbum(artistNode, albumName);
    if (!albumNode) {
        albumNode = appendNamed(artistNode, "Album", albumName);
        if (!albumNode)
            return E_OUTOFMEMORY;
        d->albums[artistNode.internal_object()].Add(albumNode, albumName.constData());
    }

    if (song.isEmpty())
        return setIntAttribute(albumNode, kRating, rating);
    // A song rating always rates the song, also for track 0: it never becomes the album's.
    if (const pugi::xml_node songNode = findSibling(albumNode.first_child(), kName, songName))
        return setIntAttribute(songNode, kRating, rating);
    return appendSong(albumNode, track, rating, songName) ? S_OK : E_OUTOFMEMORY;
}

HRESULT RatingsDocument::GetNodes(const QString& artist, const QString& album, const QString& query,
                                  QString* result) const
{
    pugi::xml_node context = d->container;
    if (!artist.isEmpty()) {
        context = d->findArtist(storedName(artist));
        if (context && !album.isEmpty())
            context = d->findAlbum(context, storedName(album));
    }
    if (!context)
        return S_FALSE;
    try {
        pugi::xpath_node_set selected = context.select_nodes(query.toUtf8().constData());
        selected.sort();
        QString text;
        for (const pugi::xpath_node& found : selected) {
            const char* name = found.node().attribute(kName).value();
            if (found.node() && *name) {
                text += QString::fromUtf8(name);
                text += QLatin1Char('\n');
            }
        }
        *result = text;
        return S_OK;
    } catch (const pugi::xpath_exception&) {
        return S_FALSE;
    } catch (const std::bad_alloc&) {
        return S_FALSE;
    }
}
