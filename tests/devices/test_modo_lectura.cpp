// Started as the clock reader nobody has logged in, so the console runs collection and nothing
// that changes or empties a clock.
#include "core/ModoInicio.h"
#include "devices/VAR_RELOJES.h"

#include <gtest/gtest.h>

TEST(ModoLecturaRelojes, OnlyCollectionCommandsRunWithoutLogin)
{
    using kv::devices::VAR_RELOJES;
    kv::setModoInicio(kv::ModoInicio::LeerRelojes);
    for (int i = 0; i <= 18; ++i)
        EXPECT_EQ(VAR_RELOJES::ComandoPermitido(i), i == 9 || i == 13) << "comando " << i;
    kv::setModoInicio(kv::ModoInicio::Normal);
    for (int i : {0, 1, 2, 6, 8, 15, 16}) EXPECT_TRUE(VAR_RELOJES::ComandoPermitido(i)) << "comando " << i;
}
