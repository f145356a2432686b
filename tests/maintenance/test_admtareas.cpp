// The general settings that give the task administrator its folder.
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "maintenance/VAR_GENERALES.h"

#include <QTemporaryDir>

namespace pruebas_admtareas {
using kvtest::Engine;

class AdmTareasTest : public kvtest::DbTest {
protected:
    QTemporaryDir m_dir;
};

TEST_P(AdmTareasTest, ParametrosGeneralesGrabanYLeenSusClaves)
{
    VAR_GENERALES g;
    const QStringList valores = {m_dir.path(), QStringLiteral("/srv/respaldos"), QStringLiteral("//servidor/respaldos"), QStringLiteral("30")};
    for (int i = 0; i < 4; ++i) g.txtVar[size_t(i)]->setText(valores.at(i));
    emit g.cmdAceptar->Click();
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RutinasAsistencia::RegisterGet(VAR_GENERALES::Claves()[size_t(i)]).trimmed(), valores.at(i)) << i;
    // A fresh dialog shows them; emptied boxes write empty values.
    VAR_GENERALES otra;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(otra.txtVar[size_t(i)]->Text().toString(), valores.at(i)) << i;
    otra.txtVar[1]->setText(QString());
    ASSERT_TRUE(otra.Grabar());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("RSQL_FIS")).trimmed(), QString());
}

KV_DB_TEST_SUITE(AdmTareasTest);

} // namespace pruebas_admtareas
