// The suite's own watch over the connections (tests' main): a write or a commit while a statement
// of the same connection is still being read fails the running test naming both, and so does a
// statement left open by a timer or by a window's opening. SQLite only: a server's rows are read
// whole, no statement stays open there.
#include "common/TestDb.h"

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>

namespace revision_conexion {
using namespace kvtest;

class RevisionConexion : public DbTest {};

// Kept open as a careless window or timer would keep it.
nRecordset& abierta()
{
    static nRecordset rs;
    return rs;
}

// Reads REGISTRO and, its statement still on its first row, commits (no key) or updates `clave`.
void leeYEscribe(const char* clave)
{
    nConnection& c = kv::cnn();
    if (!clave) c.beginTrans();
    nRecordset rs = c.open(QStringLiteral("SELECT CLAVE FROM REGISTRO ORDER BY CLAVE"));
    if (!clave) c.commitTrans();
    else c.execute(QStringLiteral("UPDATE REGISTRO SET VALOR = '2' WHERE CLAVE = '%1'").arg(QLatin1String(clave)));
}

void unTemporizadorLaDejaAbierta()
{
    QTimer t;
    t.setSingleShot(true);
    QObject::connect(&t, &QTimer::timeout, [] { abierta() = kv::cnn().open(QStringLiteral("SELECT CLAVE FROM REGISTRO")); });
    t.start(0);
    QTest::qWait(50);
    abierta() = nRecordset();
}

class VentanaDescuidada final : public QDialog {
protected:
    void showEvent(QShowEvent* e) override
    {
        abierta() = kv::cnn().open(QStringLiteral("SELECT CLAVE FROM REGISTRO"));
        QDialog::showEvent(e);
    }
};

void unaVentanaLaDejaAbierta()
{
    VentanaDescuidada v;
    v.show();
    abierta() = nRecordset();
}

TEST_P(RevisionConexion, EscribirLeyendoFallaNombrandoAmbas)
{
    for (const char* clave : {"A", "B"})
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, '1')"), {clave}), 1);
    EXPECT_NONFATAL_FAILURE(leeYEscribe("A"), "Abierta: SELECT CLAVE FROM REGISTRO ORDER BY CLAVE\n"
                                              "Escritura: UPDATE REGISTRO SET VALOR = '2' WHERE CLAVE = 'A'");
    EXPECT_NONFATAL_FAILURE(leeYEscribe(nullptr), "Abierta: SELECT CLAVE FROM REGISTRO ORDER BY CLAVE\nEscritura: COMMIT");
    // Switched off while the guard lives, on again after it.
    {
        const EscrituraSinRevisar adrede;
        leeYEscribe("B");
    }
    EXPECT_NONFATAL_FAILURE(leeYEscribe("B"), "WHERE CLAVE = 'B'");
}

TEST_P(RevisionConexion, UnTemporizadorQueDejaUnaSentenciaAbierta)
{
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'A', '1')")), 1);
    EXPECT_NONFATAL_FAILURE(unTemporizadorLaDejaAbierta(), "sin terminar tras un temporizador de QTimer");
}

TEST_P(RevisionConexion, UnaVentanaQueAlAbrirseDejaUnaSentenciaAbierta)
{
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'A', '1')")), 1);
    EXPECT_NONFATAL_FAILURE(unaVentanaLaDejaAbierta(), "sin terminar tras abrir la ventana");
}

INSTANTIATE_TEST_SUITE_P(Engines, RevisionConexion, ::testing::Values(Engine::Sqlite), engineName);

} // namespace revision_conexion
