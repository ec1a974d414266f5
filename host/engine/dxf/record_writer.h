#pragma once
// Text of records made in memory (or read from other formats), from their
// fields, for the release being written.

#include "dxf/text_codec.h"
#include "model/drawing.h"

#include <QString>

#include <string>

namespace cadhost::engine::dxf {

class RecordWriter {
public:
    RecordWriter(const QString& version, const QString& codepage, std::string lineEnding);

    // False (and *error set) for kinds of entity that can only be written as read.
    bool entity(std::string& out, const Entity& entity, QString* error);
    void layer(std::string& out, const Layer& layer);
    void linetype(std::string& out, const Linetype& linetype);
    void textStyle(std::string& out, const TextStyle& style);
    void blockRecord(std::string& out, const Block& block);
    void blockBegin(std::string& out, const Block& block);
    void blockEnd(std::string& out, const Block& block);
    void tableHead(std::string& out, const QString& name, Handle handle, int count);

private:
    void text(std::string& out, int code, const QString& value);
    void name(std::string& out, int code, const QString& value) { text(out, code, value); }
    void real(std::string& out, int code, double value);
    void integer(std::string& out, int code, long long value);
    void handle(std::string& out, int code, Handle value);
    void point(std::string& out, int code, const Vec3& p, bool withZ = true);
    void marker(std::string& out, const char* subclass);
    void common(std::string& out, const char* type, const EntityProperties& p);
    void textFields(std::string& out, const Text& t);
    // Solids, traces and 3D faces: four corners.
    void corners(std::string& out, const char* type, const char* subclass, const EntityProperties& p,
                 const std::array<Vec3, 4>& corners);
    void attribute(std::string& out, const Attribute& a, Handle owner, const char* type);

    bool modern_;
    TextCodec codec_;
    std::string eol_;
};

} // namespace cadhost::engine::dxf
