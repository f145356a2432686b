// "Importación de ausencias de YORP" on the demo company, reached from Utilerías and worked only
// by keys: the fortnight it opens on, its concept table, a range typed into its two dates, the
// import started from the keyboard and the window left by its bar. The outside system is a
// database file named by the company's AS_CONTROL setting. On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "payroll/sync/ImportaYorp.h"
#include "payroll/sync/UT_IMPORTAYORP.h"

#include <QMdiArea>
#include <QPointer>
#include <QTest>

namespace yorp_teclas {
using kvtest::asienta;
using kvtest::Engine;

class YorpTeclas : public kvtest::DemoEnMotor {
protected:
    YorpTeclas() : DemoEnMotor("yorpteclas", Demo::Datos(6, 0), QSize(1366, 768 - 40 - 30)) {}
};

TEST_P(YorpTeclas, RangoTecleadoEImportacion)
{
    const long emp = kv::cnn().scalar(QStringLiteral("SELECT MIN(NTRAB) FROM [CATALOGO EMPLEADOS] WHERE NVIGENTE <> 0")).toLongLong();
    ASSERT_GT(emp, 0);
    const QDate mes = QDate::currentDate().addMonths(2);
    const QDate desde(mes.year(), mes.month(), 1), hasta(mes.year(), mes.month(), 15);
    // The outside system: a vacation of three days and a concept the table does not map.
    const QString archivo = dir.filePath(QStringLiteral("yorp.db"));
    {
        nConnection y;
        ASSERT_TRUE(y.openSqlite(archivo));
        for (const char* sql : {"CREATE TABLE tblConcepto (Concepto VARCHAR(10), Nombre VARCHAR(60))",
                                "CREATE TABLE tblTrabConcepto (Trabajador INTEGER, Referencia VARCHAR(30), FechaInicio TIMESTAMP, "
                                "FechaFin TIMESTAMP, Concepto VARCHAR(10))",
                                "INSERT INTO tblConcepto (Concepto, Nombre) VALUES ('VAC', 'Vacaciones')",
                                "INSERT INTO tblConcepto (Concepto, Nombre) VALUES ('ZZZ', 'Otro')"})
            ASSERT_GE(y.execute(QString::fromLatin1(sql)), 0) << sql;
        const struct {
            const char* concepto;
            QDate ini, fin;
        } filas[] = {{"VAC", desde.addDays(2), desde.addDays(4)}, {"ZZZ", desde.addDays(6), desde.addDays(6)}};
        for (const auto& f : filas)
            ASSERT_GE(y.execute(QStringLiteral("INSERT INTO tblTrabConcepto (Trabajador, Referencia, FechaInicio, FechaFin, Concepto) "
                                               "VALUES (?, 'R1', ?, ?, ?)"),
                                {qlonglong(emp), f.ini.startOfDay(), f.fin.startOfDay(), QString::fromLatin1(f.concepto)}),
                      0);
    }
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("AS_CONTROL"), QStringLiteral("S|A|") + archivo));

    const qsizetype abiertas = main->findChild<QMdiArea*>()->subWindowList().size();
    auto* w = qobject_cast<UT_IMPORTAYORP*>(abreVentana(QStringLiteral("Utilerías"), QStringLiteral("Importación de ausencias de YORP")));
    ASSERT_TRUE(w);
    // At load: this fortnight, and the concept table with VAC on the company's vacation kind.
    const QPair<QDate, QDate> quincena = ImportaYorp::quincenaDe(QDate::currentDate());
    EXPECT_EQ(w->nText1[0]->Caption(), QStringLiteral("Inicio"));
    EXPECT_EQ(w->nText1[1]->Caption(), QStringLiteral("Fin"));
    EXPECT_EQ(nConnection::toDateTime(w->nText1[0]->Text()).date(), quincena.first);
    EXPECT_EQ(nConnection::toDateTime(w->nText1[1]->Text()).date(), quincena.second);
    bool vac = false;
    for (long r = 1; r <= w->nGrid1->Rows(); ++r)
        vac = vac || w->nGrid1->TextMatrix(r, UT_IMPORTAYORP::ColConc).toString() == QStringLiteral("VAC");
    EXPECT_TRUE(vac);

    // The range typed; Tab from "Fin" on to "Importar", pressed by Space.
    const QString f = QStringLiteral("dd/MM/yyyy");
    EXPECT_TRUE(kvtest::teclea(w->nText1[0], desde.toString(f)));
    EXPECT_TRUE(kvtest::teclea(w->nText1[1], hasta.toString(f)));
    for (int i = 0; i < 10 && !kvtest::enFoco(w->nButton1); ++i) {
        QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        asienta();
    }
    ASSERT_TRUE(kvtest::enFoco(w->nButton1)) << "Tab reaches Importar";
    boxes->clear();
    QTest::keyClick(kvtest::foco(), Qt::Key_Space);
    asienta();
    ASSERT_EQ(boxes->prompts().size(), 1) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes->prompts().first().startsWith(QStringLiteral("Terminado\n\nRegistros no importados:\nEmpleado %1, ZZZ").arg(emp)))
        << boxes->prompts().first().toStdString();
    nRecordset rs = kv::cnn().open(QStringLiteral("SELECT VAC_FECHA, VAC_DIAS, VAC_FFIN FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ? AND VAC_FECHA >= ?"),
                                   {qlonglong(emp), desde.startOfDay()});
    QStringList v;
    for (; !rs.eof(); rs.moveNext())
        v << QStringLiteral("%1 %2 %3")
                 .arg(rs.toDateTime(QStringLiteral("VAC_FECHA")).date().toString(f))
                 .arg(rs.toLong(QStringLiteral("VAC_DIAS")))
                 .arg(rs.toDateTime(QStringLiteral("VAC_FFIN")).date().toString(f));
    EXPECT_EQ(v, QStringList{QStringLiteral("%1 3 %2").arg(desde.addDays(2).toString(f), desde.addDays(4).toString(f))});

    // Imported twice from the keyboard: still one copy.
    w->nButton1->setFocus(Qt::TabFocusReason);
    asienta();
    QTest::keyClick(kvtest::foco(), Qt::Key_Space);
    asienta();
    EXPECT_EQ(kv::cnn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ? AND VAC_FECHA >= ?"),
                          {qlonglong(emp), desde.startOfDay()})
                  .toInt(),
              1);

    // The bar's exit key closes the window.
    w->nNavigation1->setFocus(Qt::TabFocusReason);
    asienta();
    QPointer<UT_IMPORTAYORP> vive(w);
    QTest::keyClick(kvtest::foco(), Qt::Key_S);
    asienta();
    EXPECT_FALSE(vive) << "the bar's exit key closes the window";
    EXPECT_EQ(main->findChild<QMdiArea*>()->subWindowList().size(), abiertas);
}

INSTANTIATE_TEST_SUITE_P(Engines, YorpTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace yorp_teclas
