#pragma once
// Repair of the external references of the active drawing whose files are not
// where the drawing expects them: the file is looked for near the drawing's
// own folder, the reference is pointed at what is found and reloaded.

#include "app/user_input.h"
#include "automation/dispatch.h"
#include "cad/cad_connection.h"
#include "xref/file_tree.h"

#include <QString>

namespace tessaro::xref {

// Reads Block.XRefDatabase.ModelSpace.Count; the result carries the error of
// the first step that failed ("No database" when the file is missing).
automation::Result probeXrefDatabase(const automation::ObjectRef& block);

class XrefRepair {
public:
    XrefRepair(cad::CadConnection& connection, UserInput& input, const StopFlag& stop, const FileTree& files);

    // Repairs and reloads every unresolved reference of the active drawing,
    // then zooms to its extents and regenerates it. False when there is no
    // active drawing or a stop was requested on the way.
    bool ReloadExternalReferences();

    // Full path of the first file named exactly `name` in `folder` or below
    // it (the files of a folder before its sub-folders, sub-folders depth
    // first), or "not Found". A match also sets found() and foundPath(). A
    // folder that cannot be read ends the whole search with nothing found.
    QString FindFileInTree(const QString& folder, const QString& name);

    bool found() const { return found_; }
    const QString& foundPath() const { return foundPath_; }

    // Folder-walk steps one drawing may take, shared by all its references.
    static constexpr int kWalkBudget = 8;

private:
    enum class Outcome { Done, Stopped };
    Outcome repair(const automation::ObjectRef& blocks, const automation::ObjectRef& block, const QString& folder,
                   int& budget);
    bool rerootAtDrawingFolder(const automation::ObjectRef& block, const QString& savedPath, const QString& folder,
                               bool& stopped);
    bool walkUpDrawingFolders(const automation::ObjectRef& blocks, const automation::ObjectRef& block,
                              const QString& fileName, const QString& folder, int& budget, bool& stopped);
    bool stopRequested();
    // False when a folder could not be read.
    bool searchTree(const QString& folder, const QString& name);

    cad::CadConnection& connection_;
    UserInput& input_;
    const StopFlag& stop_;
    const FileTree& files_;
    bool found_ = false;
    QString foundPath_;
};

} // namespace tessaro::xref
