#include "app/version_text.h"

#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <algorithm>
#include <map>
#include <utility>

namespace app {
namespace {

using Entries = std::map<QByteArray, QByteArray>;

// The block's values by lower-cased path; nothing when a line is broken or a path repeats.
std::optional<Entries> ParseBlock(const QByteArray& block) {
    Entries entries;
    QByteArray section;
    for (const QByteArray& rawLine : block.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(';')) {
            continue;
        }
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.sliced(1, line.size() - 2).trimmed();
            if (section.isEmpty()) {
                return std::nullopt;
            }
            continue;
        }
        const qsizetype nEquals = line.indexOf('=');
        if (nEquals <= 0) {
            return std::nullopt;
        }
        const QByteArray name = line.first(nEquals).trimmed();
        const QByteArray path = section.isEmpty() ? '\\' + name : '\\' + section + '\\' + name;
        if (!entries.emplace(path.toLower(), line.sliced(nEquals + 1).trimmed()).second) {
            return std::nullopt;
        }
    }
    return entries;
}

// One language or code page, written 0xNNNN.
std::optional<unsigned> ParseTranslationNumber(const QByteArray& text) {
    if (!text.startsWith("0x") && !text.startsWith("0X")) {
        return std::nullopt;
    }
    bool bOk = false;
    const ushort nValue = text.sliced(2).toUShort(&bOk, 16);
    if (!bOk) {
        return std::nullopt;
    }
    return nValue;
}

struct Translation {
    unsigned nLanguage;
    unsigned nCodePage;
};

std::optional<Translation> FirstTranslation(const QByteArray& list) {
    const QByteArrayList parts = list.split(',');
    if (list.trimmed().isEmpty() || parts.size() % 2 != 0) {
        return std::nullopt;
    }
    std::optional<Translation> first;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const std::optional<unsigned> nLanguage = ParseTranslationNumber(parts[i].trimmed());
        const std::optional<unsigned> nCodePage = ParseTranslationNumber(parts[i + 1].trimmed());
        if (!nLanguage || !nCodePage) {
            return std::nullopt;
        }
        if (!first) {
            first = Translation{*nLanguage, *nCodePage};
        }
    }
    return first;
}

QByteArray ReadEmbeddedVersionBlock() {
    QFile file(QStringLiteral(":/version/version.ini"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

}  // namespace

std::optional<std::string> VersionTextFromBlock(const QByteArray& block) {
    const std::optional<Entries> entries = ParseBlock(block);
    if (!entries) {
        return std::nullopt;
    }
    const auto translations = entries->find("\\varfileinfo\\translation");
    if (translations == entries->end()) {
        return std::nullopt;
    }
    const std::optional<Translation> translation = FirstTranslation(translations->second);
    if (!translation) {
        return std::nullopt;
    }
    const QByteArray path = QString::asprintf(R"(\StringFileInfo\%04x%04x\ProductVersion)",
                                              translation->nLanguage, translation->nCodePage)
                                .toLatin1()
                                .toLower();
    std::string text = "Ver.:";
    if (const auto version = entries->find(path); version != entries->end()) {
        text += version->second.toStdString();
    }
    if (text.size() >= kVersionTextSize) {
        return std::string();
    }
    return text;
}

CVersionText::CVersionText(Reader reader) : m_reader(std::move(reader)) {}

const char* CVersionText::Get() {
    if (!m_bRead) {
        const std::optional<std::string> text = VersionTextFromBlock(m_reader());
        if (!text) {
            return "";
        }
        std::copy(text->begin(), text->end(), m_szText.begin());
        m_bRead = true;
    }
    return m_szText.data();
}

const char* GetVersionText() {
    static CVersionText s_versionText(ReadEmbeddedVersionBlock);
    return s_versionText.Get();
}

}  // namespace app
