// The common error reporter's silent retries of a busy database.
#include "common/TestDb.h"
#include "core/DataFolder.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Sql.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace kvtest;

namespace {
void busy()
{
    Globales::clearErr();
    Globales::Err().cls = Globales::ErrClass::Database;
    Globales::Err().dbKind = nErrorKind::Transient;
    Globales::Err().description = QStringLiteral("database is locked");
}

struct Reporter : ::testing::Test {
    void SetUp() override
    {
        Globales::setRetryPause(0);
        QFile::remove(kv::dataFile(QStringLiteral("error.log")));
    }
    void TearDown() override
    {
        Globales::setErrorSink(nullptr);
        Globales::clearErr();
    }
    MsgBoxRecorder boxes;
};
} // namespace

// A busy database gets two silent retries of the same statement, then the box; a statement that
// went through does not use up the next one's retries.
TEST_F(Reporter, BusyStatementIsRetriedTwiceInARowThenReported)
{
    const QString a = QStringLiteral("UPDATE A SET X = 1"), b = QStringLiteral("UPDATE B SET X = 1");
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), a), kv::vbRetry);
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), a), kv::vbRetry);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    // Then statement b fails: a went through on its second retry, so b has its own two.
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), b), kv::vbRetry);
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), b), kv::vbRetry);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    busy();
    boxes.queue(kv::vbCancel);
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), b), 0);
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_EQ(boxes.titles().first(), QStringLiteral("Error"));
    EXPECT_TRUE(boxes.prompts().first().startsWith(QStringLiteral("Módulo: M\nRutina: R\n\n")));
    EXPECT_TRUE(boxes.prompts().first().contains(QStringLiteral("La base de datos está ocupada por otro usuario.")));
    EXPECT_TRUE(boxes.prompts().first().endsWith(QStringLiteral("\n\nSintaxis: ") + b));
    // The box answered, the count starts again.
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), b), kv::vbRetry);
}
