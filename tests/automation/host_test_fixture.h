#pragma once
// Base of the tests that run the real CAD host: a private session bus for the
// test process, the test skipped when the host is not built, and every host
// that the test left behind killed at its end.

#include <gtest/gtest.h>

namespace tessaro::testing {

class HostOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Kills the hosts that own any of the names the program attaches to.
void killHostsOnSessionBus();

} // namespace tessaro::testing
