// "Reporte de bloqueos por retardo" on the demo company, reached from Relojes and worked only by
// keys: what it opens on, the order Tab takes through it, a range typed backwards, the order by
// name ticked by Space, the listing printed from the bar and read back from its PDF, and the
// refusal of a range left empty; a range of one day typed in its last box. On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "attendance/ESP_REPBLOQUEOS.h"
#include "common/Foto.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Sql.h"
#include "core/sPrinter.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

namespace bloqueos_teclas {
using kvtest::asienta;
using kvtest::Engine;

class BloqueosTeclas : public kvtest::DemoEnMotor {
protected:
    BloqueosTeclas() : DemoEnMotor("bloqteclas", Demo::Datos(6, 0), QSize(1366, 768 - 40 - 30)) {}

    void audit(long emp, const QDateTime& fecha, int tipo, int usuario)
    {
        ASSERT_GE(kv::cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, "
                                                   "Aud_Importe, Aud_Usuario, Aud_Terminal, Aud_Valido, Aud_FechaProc, Aud_EntSalida, "
                                                   "Aud_Valor) VALUES (?,?,?,0,0,?,0,1,?,'0','0')"),
                                    {qlonglong(emp), Sql::fechaParam(fecha), tipo, usuario, Sql::fechaParam(fecha.date().startOfDay())}),
                  0);
    }
    // Empties a date box as the box takes it: a 0 typed alone and Enter.
    static void vacia(nText* t)
    {
        t->setFocus(Qt::TabFocusReason);
        asienta();
        kvtest::tecleaAqui(QStringLiteral("0"), Qt::Key_Return);
        asienta();
    }
};

TEST_P(BloqueosTeclas, RangoAlRevesOrdenPorNombreYListado)
{
    // Two employees of the demo, named so that the order by name puts the second first.
    QList<long> emp;
    QStringList nombres;
    {
        nRecordset rs = kv::cnn().open(QStringLiteral("SELECT NTRAB, NNOM FROM [CATALOGO EMPLEADOS] WHERE NVIGENTE <> 0 ORDER BY NNOM DESC"));
        for (; !rs.eof() && emp.size() < 2; rs.moveNext()) {
            emp << rs.toLong(QStringLiteral("NTRAB"));
            nombres << rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')).simplified();
        }
    }
    ASSERT_EQ(emp.size(), 2);
    const QDate d1 = QDate::currentDate().addDays(-10), d2 = QDate::currentDate().addDays(-3);
    // First (last by name): locked at a clock on the first day, unlocked by user 1 on the last;
    // a period reset and a count change, never listed. Second: locked by user 1. One lock
    // outside the range.
    audit(emp[0], QDateTime(d1, QTime(7, 5)), 61, 0);
    audit(emp[0], QDateTime(d2, QTime(9, 30)), 64, 1);
    audit(emp[0], QDateTime(d1.addDays(1), QTime(6, 0)), 62, 0);
    audit(emp[0], QDateTime(d1.addDays(2), QTime(6, 0)), 65, 1);
    audit(emp[1], QDateTime(d1.addDays(3), QTime(10, 0)), 63, 1);
    audit(emp[1], QDateTime(d1.addDays(-1), QTime(7, 0)), 61, 0);
    const QString usuario = kv::cnn().scalar(QStringLiteral("SELECT NOMBRE FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString().trimmed();

    auto* w = qobject_cast<ESP_REPBLOQUEOS*>(abreVentana(QStringLiteral("Relojes"), QStringLiteral("Reporte de bloqueos por retardo")));
    ASSERT_TRUE(w);

    // At load: the one report, its title, today in both dates, active employees, by number.
    EXPECT_EQ(w->cmbReporte->Caption(), QStringLiteral("Reporte:"));
    EXPECT_EQ(w->cmbReporte->CurrentText(), QStringLiteral("Reporte de bloqueos por retardo"));
    EXPECT_EQ(w->txtTitulo->Text().toString(), QStringLiteral("Reporte de bloqueos por retardo "));
    const char* captions[] = {"No. de empleado :", "Turno :", "Centro de costo :", "Departamento :", "Clase laboral :", "Puesto :"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w->stxt[size_t(i)]->Caption(), QString::fromUtf8(captions[i])) << i;
        EXPECT_TRUE(w->stxt[size_t(i)]->Text().toString().isEmpty()) << i;
    }
    EXPECT_EQ(w->txtDesde->Caption(), QStringLiteral("Fecha del:"));
    EXPECT_EQ(w->txtHasta->Caption(), QStringLiteral("al:"));
    EXPECT_EQ(nConnection::toDateTime(w->txtDesde->Text()).date(), QDate::currentDate());
    EXPECT_EQ(nConnection::toDateTime(w->txtHasta->Text()).date(), QDate::currentDate());
    EXPECT_EQ(w->cmbEstatus->CurrentText(), QStringLiteral("Vigentes"));
    EXPECT_TRUE(w->nChK2[0]->Value());
    EXPECT_FALSE(w->nChK2[1]->Value());

    // Tab runs down the window as it reads.
    const QList<QWidget*> esperado{w->cmbReporte, w->txtTitulo, w->stxt[0], w->stxt[1], w->stxt[2], w->stxt[3], w->stxt[4],
                                   w->stxt[5],    w->txtDesde,  w->txtHasta, w->cmbEstatus, w->nChK2[0], w->nChK2[1]};
    QList<QWidget*> orden;
    w->cmbReporte->setFocus(Qt::TabFocusReason);
    asienta();
    for (int i = 0; i < 30 && orden.size() < esperado.size(); ++i) {
        for (QWidget* k : esperado)
            if (kvtest::enFoco(k) && (orden.isEmpty() || orden.last() != k)) orden << k;
        QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        asienta();
    }
    QStringList vistos, deseados;
    for (QWidget* k : orden) vistos << k->objectName();
    for (QWidget* k : esperado) deseados << k->objectName();
    EXPECT_EQ(vistos, deseados);

    // The range typed backwards; the order by name ticked by Space.
    const QString f = QStringLiteral("dd/MM/yyyy");
    EXPECT_TRUE(kvtest::teclea(w->txtDesde, d2.toString(f)));
    EXPECT_TRUE(kvtest::teclea(w->txtHasta, d1.toString(f)));
    w->nChK2[1]->setFocus(Qt::TabFocusReason);
    asienta();
    QTest::keyClick(kvtest::foco(), Qt::Key_Space);
    asienta();
    EXPECT_TRUE(w->nChK2[1]->Value());
    EXPECT_FALSE(w->nChK2[0]->Value()) << "the two boxes act as one choice";

    kvtest::foto(QStringLiteral("reporte-bloqueos"), w);
    QString pdf;
    sPrinter::setPreviewHandler([&](sPrinter& p) {
        const QString ruta = kvtest::archivoReporte(dir, QStringLiteral("bloqueos-teclas.pdf"));
        if (p.GuardarPDF(ruta)) pdf = ruta;
    });
    imprimePorTeclas(w->nNavigation1);
    ASSERT_FALSE(pdf.isEmpty()) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nConnection::toDateTime(w->txtDesde->Text()).date(), d1) << "the dates are swapped in their boxes";
    EXPECT_EQ(nConnection::toDateTime(w->txtHasta->Text()).date(), d2);
    const QString texto = kvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Reporte de bloqueos por retardo\\s+del día %1 al %2")
                                                      .arg(d1.toString(f), d2.toString(f)))))
        << texto.toStdString();
    QStringList lineas;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        if (QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\S")).match(l).hasMatch() && !l.contains(QStringLiteral("Total")))
            lineas << l.simplified();
    ASSERT_EQ(lineas.size(), 3) << texto.toStdString();
    // By name: the second employee first; each line its type and, for a user's, the user.
    EXPECT_TRUE(lineas[0].startsWith(QString::number(emp[1]) + QLatin1Char(' ') + nombres[1])) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[0].contains(QStringLiteral("Bloqueo-Usuario 10:00 ") + usuario)) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[1].contains(d1.toString(f) + QStringLiteral(" Bloqueo-Reloj 07:05"))) << lineas[1].toStdString();
    EXPECT_TRUE(lineas[2].contains(d2.toString(f) + QStringLiteral(" Desbloqueo-Usuario 09:30 ") + usuario)) << lineas[2].toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total registros : 3")));
    EXPECT_EQ(boxes->prompts(), QStringList());

    // Both dates emptied by keys: refused by name, the focus sent to the first date.
    pdf.clear();
    vacia(w->txtDesde);
    vacia(w->txtHasta);
    EXPECT_TRUE(w->txtDesde->Text().toString().isEmpty() && w->txtHasta->Text().toString().isEmpty());
    imprimePorTeclas(w->nNavigation1);
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_EQ(boxes->prompts(), QStringList{QStringLiteral("Favor de indicar las fechas del periodo a revisar.")});
    EXPECT_TRUE(kvtest::enFoco(w->txtDesde));

    // Only "al:" typed: the range is that one day, written back into "Fecha del:".
    boxes->clear();
    EXPECT_TRUE(kvtest::teclea(w->txtHasta, d2.toString(f)));
    imprimePorTeclas(w->nNavigation1);
    ASSERT_FALSE(pdf.isEmpty()) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nConnection::toDateTime(w->txtDesde->Text()).date(), d2);
    const QString unDia = kvtest::pdfText(pdf);
    EXPECT_TRUE(unDia.contains(QStringLiteral("Desbloqueo-Usuario")) && unDia.contains(QStringLiteral("Total registros : 1")))
        << unDia.toStdString();
    EXPECT_EQ(boxes->prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, BloqueosTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace bloqueos_teclas
