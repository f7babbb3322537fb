#pragma once
// What a build reads and writes, worked out before it writes anything: a hand-edited scenario
// can list two outputs that end in one file, and an output folder that is a link (to the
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

// The file each listed output is written to, in list order, named as the build names it: ".ssa"
// where the output gets a header (the scenario's own, else that of the first source in
// segment order that has one: an SSA or ASS file with any bytes in it), ".srt" where it gets
// none or with `pureSrtOutput`.
std::vector<std::string> PlannedOutputFiles(const TTeXtruct& project, const TStringList& names,
                                            const std::string& outputFolder, const std::string& scenarioFolder,
                                            bool pureSrtOutput);

// The output files of one build, each claimed by its list entry.
class OutputFileClaims {
public:
    // Refuses, with the build's own message, a file that an entry claimed before goes to too.
    // ASCII case is ignored: the store's keys ignore it, so such entries share their segments.
    void Claim(const std::string& entry, const std::string& file);

private:
    std::map<std::string, std::string> entries_; // the file upper-cased -> the entry
};

// The files a build reads, as they are when it starts: the scenario and every source.
class ReadFiles {
public:
    ReadFiles(const TTeXtruct& project, const TStringList& names, const std::string& scenarioFolder);

    // Refuses, with the build's own message, an output file that is (links followed) one of
    // them. Files not there at the start (a missing source) are no file to keep.
    void RefuseOutputOver(const std::string& outputFile) const;

private:
    struct ReadFile {
        std::string path;
        FileFacts facts;
        bool scenario;
    };
    std::vector<ReadFile> files_;
};

} // namespace tl
