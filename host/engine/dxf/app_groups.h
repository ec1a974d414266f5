#pragma once
// Groups that other applications keep inside a record: "{ACAD_REACTORS" ...
// "}" (group 102) and what lies between, which only the kept text carries.

#include "model/group_text.h"

namespace cadhost::engine::dxf {

class AppGroups {
public:
    // True for the 102 groups and the groups between them; feed every group
    // of a record in order.
    bool inside(const Group& g)
    {
        if (g.code == 102) {
            const std::string_view v = trimmed(g.value);
            if (!v.empty() && v.front() == '{')
                ++depth_;
            else if (v == "}" && depth_ > 0)
                --depth_;
            return true;
        }
        return depth_ > 0;
    }

private:
    int depth_ = 0;
};

} // namespace cadhost::engine::dxf
