#pragma once
// What a build writes and reads, planned before it writes anything: a hand-edited scenario can
// list two outputs that end in one file, and an output folder that is a link (to the
// scenario's own folder, say) can put an output where a source lies.
#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace tl {

class TStringList;
class TTeXtruct;

// The source files of the segments of the output `name`, in segment order.
std::vector<std::string> SegmentSourcePaths(const TTeXtruct& project, const std::string& name,
                                            const std::string& scenarioFolder);

// The output files of one build, and the files it reads (the scenario and every source) as the
// system tells of them when the build starts; each is looked at once.
class OutputPlan {
public:
    // Plans the file of every listed output, named as the build names it: ".ssa" where the
    // output gets a header (the scenario's own, else that of the first source in segment order
    // that has one: an SSA or ASS file with any bytes in it), ".srt" where it gets none or with
    // `pureSrtOutput`. Refuses, with the build's own message, two entries whose files are one,
    // ASCII case ignored: the store's keys ignore it, so such entries share their segments.
    OutputPlan(const TTeXtruct& project, const TStringList& names, const std::string& outputFolder,
               const std::string& scenarioFolder, bool pureSrtOutput);

    // Refuses a planned file that is, links followed, one of the files read. Asked once the
    // output folder, which may be a link, is there.
    void RefuseOutputsOverReadFiles() const;

    // Before output `index` is written as `file`. A file other than the planned one (a source
    // whose size told otherwise than its bytes) is checked here as the planned ones were.
    void CheckBeforeWrite(size_t index, const std::string& file);

private:
    struct ReadFile {
        FileFacts facts;
        bool scenario;
    };
    bool GivesHeader(const std::string& source) const;
    void Claim(const std::string& entry, const std::string& file);
    void RefuseOverReadFile(const std::string& file) const;

    std::vector<std::string> entries_;
    std::vector<std::string> files_;
    std::map<std::string, std::string> claims_; // a file upper-cased -> the entry that goes there
    std::map<std::string, ReadFile> reads_;     // the files read that are there, by path
};

} // namespace tl
