// The packing flow carried out by a front end whose run waits (the old way), until both front
// ends start their runs and return to their event loop.
#pragma once

#include "start_packing.h"

#include <stdexcept>

namespace exe_packer {

class run_abandoned : public std::runtime_error {
public:
    run_abandoned() : std::runtime_error("the run was given up: the window is closing") {}
};

class waiting_packing_host : public packing_host {
public:
    virtual packing_fields read_fields() = 0;
    virtual run_result run_tool(const std::vector<std::string>& cmd) = 0;
};

inline void start_packing(waiting_packing_host& host) {
    packing_flow flow;
    auto cmd = take_steps(flow, flow.start_packing(host.read_fields()), host);
    while (cmd) {
        packing_step next;
        try {
            next = flow.run_ended(host.run_tool(*cmd));
        } catch (const run_abandoned&) {
            return;
        } catch (...) {
            next = flow.failed(std::current_exception());
        }
        cmd = take_steps(flow, std::move(next), host);
    }
}

} // namespace exe_packer
