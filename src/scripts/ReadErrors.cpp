/*
 * Builds the final user text for each way a subtitle file can fail to be read. Each function
 * returns a new string; none of them throws. The SRT line messages share one layout through
 * SrtLineMessage: the file name, LF CR, the line number, then the line's own text. The SSA
 * messages open with a word before the name and use CR LF.
 */
#include "scripts/ReadErrors.h"

namespace tl {
namespace {

// The SRT messages put LF before CR; the stored files and peers expect exactly these bytes.
std::string SrtLineMessage(std::string_view fileName, int line, std::string_view what)
{
    std::string m(fileName);
    m += "\n\rСтрока ";
    m += std::to_string(line);
    m += ": ";
    m += what;
    return m;
}

} // namespace

std::string UnsupportedFormatMessage(std::string_view fileName)
{
    std::string m = "Неподдерживаемый формат файла: ";
    m += fileName;
    // Like the SRT messages, this one separates its two parts with LF CR.
    m += "\n\rПоддерживаются только *.SRT и *.SSA";
    return m;
}

std::string OpenFailedMessage(std::string_view fileName, std::string_view reason)
{
    std::string m(fileName);
    m += "\n\rСбой при открытии файла: ";
    m += reason;
    return m;
}

std::string SrtPhraseNumberMessage(std::string_view fileName, int line, std::string_view found)
{
    std::string what = "Ожидался номер фразы, найдено \"";
    what += found;
    // The found text is quoted as it is, without escaping, so any quote marks inside it pass
    // through unchanged.
    what += '"';
    return SrtLineMessage(fileName, line, what);
}

std::string SrtMissingTimingMessage(std::string_view fileName, int line)
{
    return SrtLineMessage(fileName, line, "Ожидались параметры тайминга, найден конец файла");
}

std::string SrtTimeFormatMessage(std::string_view fileName, int line)
{
    return SrtLineMessage(fileName, line, "Неверный формат времени!");
}

std::string SrtMissingBodyMessage(std::string_view fileName, int line)
{
    return SrtLineMessage(fileName, line, "Ожидалось тело фразы, найден конец файла");
}

std::string SrtEndBeforeStartMessage(std::string_view fileName, int line)
{
    return SrtLineMessage(fileName, line, "Конец фразы раньше её начала!");
}

std::string SsaNoEventsMessage(std::string_view fileName)
{
    std::string m = "Файл ";
    m += fileName;
    m += "\r\nНе найдена сигнатура [Events]";
    return m;
}

std::string SsaEventTimeMessage(std::string_view fileName, int line, std::string_view event)
{
    std::string m = "Файл ";
    m += fileName;
    m += "\r\nНеверный формат времени в строке ";
    m += std::to_string(line);
    // The event text follows on its own line, copied as given.
    m += " :\r\n";
    m += event;
    return m;
}

} // namespace tl
