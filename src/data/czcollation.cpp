#include "czcollation.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include <sqlite3.h>

namespace tamlo {

namespace {

QCollator &czechCollator()
{
    static QCollator collator = [] {
        QCollator c(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The base-letter (primary) order of the characters most names are made of, learnt from the
// collator itself at first use. Two names that differ in their base letters are ordered by
// these ranks alone; only names alike in every base letter (accents, case) need the collator.
class PrimaryRanks
{
public:
    static const PrimaryRanks &instance()
    {
        static const PrimaryRanks ranks;
        return ranks;
    }

    // 0: not known here, the collator decides
    quint16 of(char32_t c) const { return c < Size ? m_rank[c] : 0; }
    quint16 ch() const { return m_ch; }

private:
    static constexpr char32_t Size = 0x180; // ASCII, Latin-1 and Latin Extended-A

    PrimaryRanks()
    {
        rankBaseCharacters();
        rankCaseAndAccentVariants();
    }

    static std::vector<QString> baseCharacters()
    {
        std::vector<QString> bases;
        for (char16_t c = 0x20; c < 0x7f; ++c) {
            if (!QChar::isUpper(c))
                bases.emplace_back(QChar(c));
        }
        for (const char16_t *czech : {u"č", u"ř", u"š", u"ž", u"ch"})
            bases.emplace_back(QString::fromUtf16(czech));
        std::erase_if(bases, [](const QString &s) { return compareCzechFully(s, QString()) == 0; });
        return bases;
    }

    // True when a sorts before b by its base letter, not merely by an accent.
    static bool primaryBefore(const QString &a, const QString &b) { return compareCzechFully(a + u'b', b + u'a') < 0; }

    static bool primaryEqual(const QString &a, const QString &b)
    {
        return compareCzechFully(a + u'a', b + u'b') < 0 && compareCzechFully(a + u'b', b + u'a') > 0;
    }

    void assign(const QString &base, quint16 rank)
    {
        if (base.size() == 2)
            m_ch = rank;
        else
            m_rank[base.at(0).unicode()] = rank;
    }

    void rankBaseCharacters()
    {
        std::vector<QString> bases = baseCharacters();
        std::stable_sort(bases.begin(), bases.end(),
                         [](const QString &a, const QString &b) { return compareCzechFully(a, b) < 0; });
        quint16 rank = 1;
        for (size_t i = 0; i < bases.size(); ++i) {
            if (i > 0 && compareCzechFully(bases[i - 1], bases[i]) != 0) {
                if (!primaryBefore(bases[i - 1], bases[i]))
                    continue; // differs by less than a base letter: leave it to the collator
                ++rank;
            }
            assign(bases[i], rank);
        }
    }

    void rankCaseAndAccentVariants()
    {
        for (char16_t c = 0x41; c < Size; ++c) {
            if (m_rank[c] != 0)
                continue;
            const QChar character(c);
            const QChar base = baseOf(character);
            if (base != character && of(base.unicode()) != 0 && primaryEqual(QString(character), QString(base)))
                m_rank[c] = of(base.unicode());
        }
    }

    // The ranked letter a capital or an accented letter may share its base letter with.
    QChar baseOf(QChar character) const
    {
        const QChar lower = character.toLower();
        if (lower != character && of(lower.unicode()) != 0)
            return lower;
        const QString parts = character.decomposition();
        if (character.decompositionTag() == QChar::Canonical && parts.size() == 2 && parts.at(1).isMark())
            return parts.at(0).toLower();
        return character;
    }

    std::array<quint16, Size> m_rank{};
    quint16 m_ch = 0;
};

constexpr char32_t Unknown = 0x10FFFF;

class Utf16Reader
{
public:
    explicit Utf16Reader(QStringView text) : m_next(text.utf16()), m_end(text.utf16() + text.size()) {}
    bool atEnd() const { return m_next == m_end; }
    char32_t peek() const { return *m_next; } // surrogates are unknown to the ranks anyway
    char32_t take() { return *m_next++; }

private:
    const char16_t *m_next;
    const char16_t *m_end;
};

class Utf8Reader
{
public:
    Utf8Reader(const void *text, int length) : m_next(static_cast<const unsigned char *>(text)), m_end(m_next + length)
    {}
    bool atEnd() const { return m_next == m_end; }
    char32_t peek() const { return decode().first; }
    char32_t take()
    {
        const auto [c, length] = decode();
        m_next += length;
        return c;
    }

private:
    // Decodes one- and two-byte sequences, which hold every ranked character.
    std::pair<char32_t, int> decode() const
    {
        const unsigned char lead = *m_next;
        if (lead < 0x80)
            return {lead, 1};
        // 0xC0 and 0xC1 would be overlong forms of ASCII, which UTF-8 forbids.
        if (lead >= 0xC2 && lead < 0xE0 && m_end - m_next >= 2 && (m_next[1] & 0xC0) == 0x80)
            return {char32_t((lead & 0x1F) << 6 | (m_next[1] & 0x3F)), 2};
        return {Unknown, 1};
    }

    const unsigned char *m_next;
    const unsigned char *m_end;
};

// The next base-letter rank: 0 at the end, -1 when the collator must decide.
template <class Reader> int nextPrimary(Reader &reader, const PrimaryRanks &ranks)
{
    if (reader.atEnd())
        return 0;
    const char32_t c = reader.take();
    if ((c == 'c' || c == 'C') && !reader.atEnd()) {
        const char32_t next = reader.peek();
        if (next == 'h' || next == 'H') {
            reader.take();
            return ranks.ch();
        }
        if (ranks.of(next) == ranks.of('h')) // an accented h still pairs with the c: the collator knows how
            return -1;
    }
    const int rank = ranks.of(c);
    return rank != 0 ? rank : -1;
}

// A combining mark after a letter would change the letter, so a decision also needs the next one known.
template <class Reader> bool nextIsKnown(const Reader &reader, const PrimaryRanks &ranks)
{
    return reader.atEnd() || ranks.of(reader.peek()) != 0;
}

template <class Reader> std::optional<int> compareByBaseLetters(Reader a, Reader b)
{
    const PrimaryRanks &ranks = PrimaryRanks::instance();
    for (;;) {
        const int left = nextPrimary(a, ranks);
        const int right = nextPrimary(b, ranks);
        if (left < 0 || right < 0)
            return std::nullopt;
        if (left != right) {
            if (!nextIsKnown(a, ranks) || !nextIsKnown(b, ranks))
                return std::nullopt;
            return left < right ? -1 : 1;
        }
        if (left == 0)
            return std::nullopt; // the same base letters: accents decide
    }
}

int compareUtf16(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const QStringView left(static_cast<const QChar *>(a), lengthA / 2);
    const QStringView right(static_cast<const QChar *>(b), lengthB / 2);
    return compareCzech(left, right);
}

int compareUtf8(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    if (lengthA == lengthB && memcmp(a, b, size_t(lengthA)) == 0)
        return 0;
    if (const auto result = compareByBaseLetters(Utf8Reader(a, lengthA), Utf8Reader(b, lengthB)))
        return *result;
    return compareCzechFully(QString::fromUtf8(static_cast<const char *>(a), lengthA),
                             QString::fromUtf8(static_cast<const char *>(b), lengthB));
}

} // namespace

int compareCzechFully(QStringView a, QStringView b)
{
    return sign(czechCollator().compare(a, b));
}

int compareCzech(QStringView a, QStringView b)
{
    if (a == b) // common among dogs' names, and far cheaper than collating
        return 0;
    if (const auto result = compareByBaseLetters(Utf16Reader(a), Utf16Reader(b)))
        return *result;
    return compareCzechFully(a, b);
}

bool registerCzechCollation(sqlite3 *handle)
{
    if (!handle)
        return false;
    // SQLite picks the form that matches the database's encoding, so text needs no conversion.
    return sqlite3_create_collation_v2(handle, "CZ", SQLITE_UTF8, nullptr, compareUtf8, nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(handle, "CZ", SQLITE_UTF16, nullptr, compareUtf16, nullptr) == SQLITE_OK;
}

} // namespace tamlo
