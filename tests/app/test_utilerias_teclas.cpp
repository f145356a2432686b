// The backup, restore, engine transfer and employee renumbering windows on the demo company,
// reached from Utilerías and worked by keys: what each offers when it opens, the order Tab takes
// through it, the employee list typed after its check box is ticked by Space, the run started and
// the window closed by their access keys, the backup written read back by the restore's header,
// the transfer's refusals of what it cannot use, and the renumbering's pairs typed into its grid
// (its start and close buttons, which Tab does not reach past the log and which have no access
// key, by a click). On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/QtPrinters.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "maintenance/UT_RECUPERA.h"
#include "maintenance/UT_REORGANIZAE.h"
#include "maintenance/UT_RESPALDO.h"
#include "maintenance/UT_SQL_TRASPASA.h"
#include "maintenance/UT_TRASPASAE.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace respaldo_teclas {
using kvtest::asienta;
using kvtest::Engine;

class RespaldoTeclas : public kvtest::DemoEnMotor {
protected:
    RespaldoTeclas() : DemoEnMotor("respteclas", Demo::Datos(6, 0), QSize(1366, 768 - 40 - 30)) {}

    // Utilerías → entrada; f works the modal window it opens.
    template <class V>
    void abre(const QString& entrada, std::function<void(V*)> f)
    {
        abreModal<V>(QStringLiteral("Utilerías"), entrada, f);
    }
    // The widgets reached by Tab from the first, in order, until the first comes back.
    static QList<QWidget*> ordenTab(QWidget* primero, const QList<QWidget*>& conocidos)
    {
        QList<QWidget*> orden;
        primero->setFocus(Qt::TabFocusReason);
        asienta();
        for (int i = 0; i < 20; ++i) {
            for (QWidget* k : conocidos)
                if (kvtest::enFoco(k)) {
                    if (!orden.isEmpty() && k == orden.first()) return orden;
                    if (orden.isEmpty() || orden.last() != k) orden << k;
                }
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
            asienta();
        }
        return orden;
    }
    static QStringList nombres(const QList<QWidget*>& l)
    {
        QStringList n;
        for (QWidget* w : l) n << w->objectName();
        return n;
    }
};

TEST_P(RespaldoTeclas, RespaldoYEncabezadoPorTeclas)
{
    const bool sqlite = GetParam() == Engine::Sqlite;
    const QString destino = dir.filePath(QStringLiteral("por teclas"));
    abre<UT_RESPALDO>(QStringLiteral("Respaldo de información"), [&](UT_RESPALDO* w) {
        // Captions, as the window names them.
        const struct {
            QWidget* control;
            const char* caption;
        } captions[] = {{w->RtxtBox1[0], "Respaldar a:"},
                        {w->RtxtBox1[1], "Archivo"},
                        {w->nCheck1[0], "Separarlos en varios archivos para enviarlos por Internet"},
                        {w->nCheck1[1], "Compactar base de datos"},
                        {w->nCheck1[2], "Respaldar sólo a empleado no."},
                        {w->nButton1[0], "&Iniciar"},
                        {w->nButton1[1], "&Salir"}};
        for (const auto& c : captions) {
            QString shown;
            if (auto* t = qobject_cast<nText*>(c.control)) shown = t->Caption();
            else if (auto* k = qobject_cast<nCheck*>(c.control)) shown = k->Caption();
            else if (auto* b = qobject_cast<nButton*>(c.control)) shown = b->Caption();
            EXPECT_EQ(shown, QString::fromUtf8(c.caption)) << c.control->objectName().toStdString();
        }
        // At load: the compaction ticked where the company is a file; the employee list closed
        // until its box is ticked; the destination the company's name, today and ".gz".
        EXPECT_EQ(w->nCheck1[1]->Value(), sqlite);
        EXPECT_EQ(w->nCheck1[1]->isEnabled(), sqlite);
        EXPECT_FALSE(w->nCheck1[0]->Value());
        EXPECT_FALSE(w->nCheck1[2]->Value());
        EXPECT_FALSE(w->RtxtBox1[2]->isEnabled());
        EXPECT_EQ(w->nCheck1[3]->isVisibleTo(w), !sqlite);
        const QString propuesto = w->RtxtBox1[0]->Text().toString();
        EXPECT_TRUE(propuesto.contains(QDate::currentDate().toString(QStringLiteral(" yyyyMMdd"))) && propuesto.endsWith(QStringLiteral(".gz")))
            << propuesto.toStdString();

        // Tab runs down the window as it reads: destination, text, the check boxes, the log, and
        // past the log to the buttons (which answer their access keys too).
        QList<QWidget*> conocidos{w->RtxtBox1[0], w->RtxtBox1[1], w->RtxtBox1[2], w->nCheck1[0], w->nCheck1[1],
                                  w->nCheck1[2],  w->nCheck1[3],  w->nGrid1, w->nButton1[0], w->nButton1[1]};
        QList<QWidget*> esperado{w->RtxtBox1[0], w->RtxtBox1[1], w->nCheck1[0]};
        if (sqlite) esperado << w->nCheck1[1];
        esperado << w->nCheck1[2];
        if (!sqlite) esperado << w->nCheck1[3];
        esperado << w->nGrid1 << w->nButton1[0] << w->nButton1[1];
        EXPECT_EQ(nombres(ordenTab(w->RtxtBox1[0], conocidos)).join(QLatin1Char('|')).toStdString(),
                  nombres(esperado).join(QLatin1Char('|')).toStdString());

        // The destination typed; "Archivo" typed; the employee list opened by Space and typed
        // with a letter among the digits, which it does not take.
        EXPECT_TRUE(kvtest::teclea(w->RtxtBox1[0], destino));
        EXPECT_TRUE(kvtest::teclea(w->RtxtBox1[1], QStringLiteral("Cierre de diciembre")));
        w->nCheck1[2]->setFocus(Qt::TabFocusReason);
        asienta();
        QTest::keyClick(kvtest::foco(), Qt::Key_Space);
        asienta();
        EXPECT_TRUE(w->nCheck1[2]->Value());
        ASSERT_TRUE(w->RtxtBox1[2]->isEnabled());
        QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        asienta();
        EXPECT_TRUE(kvtest::enFoco(w->RtxtBox1[2])) << "the list is the next stop once open";
        kvtest::tecleaAqui(QStringLiteral("1,x3-5"));
        EXPECT_EQ(w->RtxtBox1[2]->Text().toString(), QStringLiteral("1,3-5"));

        // Alt+I starts it; the closing message; Alt+S closes the window.
        QTest::keyClick(kvtest::foco(), Qt::Key_I, Qt::AltModifier);
        asienta();
        EXPECT_TRUE(boxes->prompts().contains(QStringLiteral("Proceso concluido satisfactoriamente.")))
            << boxes->prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->resultado().destino, dir.filePath(QStringLiteral("POR TECLAS.gz")));
        QTest::keyClick(kvtest::foco(), Qt::Key_S, Qt::AltModifier);
        asienta();
    });
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("POR TECLAS.gz"))));

    boxes->clear();
    abre<UT_RECUPERA>(QStringLiteral("Recuperación de información"), [&](UT_RECUPERA* w) {
        EXPECT_EQ(w->RtxtBox1->Caption(), QStringLiteral("Archivo"));
        EXPECT_EQ(w->nButton1[0]->Caption(), QStringLiteral("&Iniciar"));
        EXPECT_EQ(w->nButton1[1]->Caption(), QStringLiteral("&Salir"));
        EXPECT_FALSE(w->nButton1[0]->isEnabled()) << "nothing to restore until a backup is named";
        // A file that is not there is told in the log; the backup typed shows its header.
        EXPECT_TRUE(kvtest::teclea(w->RtxtBox1, dir.filePath(QStringLiteral("no existe.gz"))));
        EXPECT_EQ(w->nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("Respaldo NO existe verifique el nombre"));
        EXPECT_FALSE(w->nButton1[0]->isEnabled());
        EXPECT_TRUE(kvtest::teclea(w->RtxtBox1, dir.filePath(QStringLiteral("POR TECLAS.gz"))));
        QStringList log;
        for (int i = 1; i <= w->nGrid1->Rows(); ++i) log << w->nGrid1->TextMatrix(i, 1).toString();
        EXPECT_TRUE(!log.filter(QStringLiteral("Respaldo completo de ")).isEmpty() && !log.filter(QStringLiteral("Generado el día ")).isEmpty())
            << log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(w->nButton1[0]->isEnabled());
        QTest::keyClick(kvtest::foco(), Qt::Key_S, Qt::AltModifier);
        asienta();
    });
    EXPECT_EQ(boxes->prompts(), QStringList());
}

// The transfer offers the other engine's boxes with the focus on the first; a database name it
// cannot create, or no file at all, is refused by name and the focus goes back to that box.
TEST_P(RespaldoTeclas, TraspasoRechazaPorTeclasLoQueNoPuedeUsar)
{
    const bool sqlite = GetParam() == Engine::Sqlite;
    abre<UT_SQL_TRASPASA>(QStringLiteral("Traspasar a otro motor de base de datos"), [&](UT_SQL_TRASPASA* w) {
        EXPECT_EQ(w->lblCaption->Caption(), sqlite ? QStringLiteral("Exportar a PostgreSQL") : QStringLiteral("Exportar a SQLite"));
        EXPECT_EQ(w->Frame1->isVisibleTo(w), sqlite);
        EXPECT_EQ(w->Frame2->isVisibleTo(w), !sqlite);
        nText* primera = sqlite ? w->nServers : w->nText1;
        EXPECT_TRUE(kvtest::enFoco(primera)) << "the first box has the focus at load";
        QList<QWidget*> conocidos{w->nServers, w->nUser, w->nPassword, w->nBD, w->nText1, w->nGrid1, w->nButton1[0], w->nButton1[1]};
        QList<QWidget*> esperado;
        if (sqlite) esperado << w->nServers << w->nUser << w->nPassword << w->nBD;
        else esperado << w->nText1;
        esperado << w->nGrid1 << w->nButton1[0] << w->nButton1[1];
        EXPECT_EQ(nombres(ordenTab(primera, conocidos)).join(QLatin1Char('|')).toStdString(),
                  nombres(esperado).join(QLatin1Char('|')).toStdString());
        // A file that exists is not overwritten unless the clerk says so.
        const QString existe = dir.filePath(QStringLiteral("existe.db"));
        {
            QFile f(existe);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        if (sqlite) {
            EXPECT_TRUE(kvtest::teclea(w->nUser, QStringLiteral("kronvale")));
            EXPECT_TRUE(kvtest::teclea(w->nBD, QStringLiteral("demo.2026")));
        } else {
            EXPECT_FALSE(w->nText1->Text().toString().isEmpty()) << "a file is proposed";
            EXPECT_TRUE(kvtest::teclea(w->nText1, existe));
        }
        boxes->clear();
        boxes->queue(kv::vbNo);
        w->nButton1[0]->setFocus(Qt::TabFocusReason);
        asienta();
        QTest::keyClick(kvtest::foco(), Qt::Key_Space);
        asienta();
        EXPECT_EQ(boxes->prompts(), QStringList{sqlite ? QStringLiteral("El nombre de la base de datos no puede contener el caracter del punto '.'")
                                                       : QStringLiteral("Esta base de datos ya existe.\n¿Desea sobreescribirla?")});
        EXPECT_EQ(QFileInfo(existe).size(), 0);
        EXPECT_TRUE(kvtest::enFoco(sqlite ? w->nBD : w->nText1));
        EXPECT_TRUE((sqlite ? w->Frame1 : w->Frame2)->isVisible()) << "the boxes stay to be mended";
        w->nButton1[1]->setFocus(Qt::TabFocusReason);
        asienta();
        QTest::keyClick(kvtest::foco(), Qt::Key_Space);
        asienta();
    });
}

// The employee's rows under number e: catalogue, punches and movement summary.
static QString filas(qint64 e)
{
    QStringList n;
    for (const char* t : {"[CATALOGO EMPLEADOS] WHERE NTRAB", "[REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE",
                          "[CATALOGO EMPLEADOS MOVIMIENTOS] WHERE MTRAB"})
        n << kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 = ?").arg(QLatin1String(t)), {e}).toString();
    return n.join(QLatin1Char('/'));
}
static QString nombre(qint64 e)
{
    return kv::cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {e}).toString().trimmed();
}
static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(kvtest::foco(), k, m);
    asienta();
}

// One employee under a new number, then a list of two pairs typed into the grid and run while the
// second pair's last cell is still being typed.
TEST_P(RespaldoTeclas, RenumeraUnoYUnaListaConElRenglonAbierto)
{
    const QString antes3 = filas(3), antes4 = filas(4), antes5 = filas(5), nombre3 = nombre(3);
    ASSERT_NE(antes3.section(QLatin1Char('/'), 1, 1), QStringLiteral("0")) << "the demo employee has punches to move";
    abre<UT_REORGANIZAE>(QStringLiteral("Reorganizar / Traspasar empleados"), [&](UT_REORGANIZAE* w) {
        // At load: the first tab, "Reorganizar empleados", the new number in place of the company.
        EXPECT_EQ(w->nTabStrip1->TabSelected(), 1);
        EXPECT_EQ(w->nText2->CurrentText(), QStringLiteral("Reorganizar empleados"));
        EXPECT_TRUE(w->ntext1[1]->isVisible());
        EXPECT_FALSE(w->ntext1[2]->isVisible());
        EXPECT_FALSE(w->Check1[0]->Value());
        EXPECT_FALSE(w->Check1[1]->Value());
        EXPECT_EQ(w->nButton1[0]->Caption(), QStringLiteral("Iniciar"));
        EXPECT_EQ(w->nButton1[1]->Caption(), QStringLiteral("Cerrar"));
        // Tab runs down the first tab as it reads.
        QList<QWidget*> conocidos{w->nText2, w->ntext1[0], w->Check1[0], w->Check1[1], w->ntext1[1]};
        EXPECT_EQ(nombres(ordenTab(w->nText2, conocidos)).join(QLatin1Char('|')).toStdString(),
                  "nText2|ntext1(0)|Check1(0)|Check1(1)|ntext1(1)");

        // The old number left with Tab: its name, and the new number a copy of it; the copy is
        // the employee himself and is refused.
        EXPECT_TRUE(kvtest::teclea(w->ntext1[0], QStringLiteral("3")));
        EXPECT_EQ(w->lblNombre->Caption().trimmed(), nombre3);
        EXPECT_EQ(w->ntext1[1]->Text().toString(), QStringLiteral("3"));
        kvtest::pulsa(w->nButton1[0]);
        EXPECT_EQ(boxes->prompts(), QStringList{QStringLiteral("El número de trabajador de entrada y salida deben ser diferentes")});
        EXPECT_EQ(boxes->titles().value(0), QStringLiteral("Mensaje del sistema"));
        EXPECT_EQ(filas(3), antes3);

        // The new number typed, the delete box ticked by Space, the run by its key.
        boxes->clear();
        EXPECT_TRUE(kvtest::teclea(w->ntext1[1], QStringLiteral("450")));
        w->Check1[0]->setFocus(Qt::TabFocusReason);
        tecla(Qt::Key_Space);
        EXPECT_TRUE(w->Check1[0]->Value());
        boxes->queue(kv::vbOK);
        kvtest::pulsa(w->nButton1[0]);
        EXPECT_EQ(boxes->prompts().join(QLatin1Char('|')).toStdString(),
                  "Se traspasará empleado 3 como número 450|Traspaso TERMINADO.");
        EXPECT_EQ(filas(3), QStringLiteral("0/0/0"));
        EXPECT_EQ(filas(450), antes3);
        EXPECT_EQ(nombre(450), nombre3);

        // "Por Grupo" by the arrow key on the tabs: the focus on its option list.
        boxes->clear();
        w->nTabStrip1->setFocus(Qt::TabFocusReason);
        tecla(Qt::Key_Right);
        EXPECT_EQ(w->nTabStrip1->TabSelected(), 2);
        EXPECT_EQ(w->nText4->CurrentText(), QStringLiteral("Reorganizar empleados"));
        EXPECT_FALSE(w->nFrame3->isVisible()) << "no company to choose when renumbering in place";
        // The pairs typed into the grid; the second row's last cell still open at the run.
        nGrid* g = w->nGridPares;
        ASSERT_TRUE(kvtest::abreRenglon(g, 1));
        kvtest::tecleaAqui(QStringLiteral("4"));
        kvtest::tecleaAqui(QStringLiteral("460"));
        if (!g->isRowEdit()) {
            ASSERT_TRUE(kvtest::abreRenglon(g, 2));
        }
        EXPECT_EQ(g->Row(), 2);
        kvtest::tecleaAqui(QStringLiteral("5"));
        QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(kvtest::foco(), QStringLiteral("470"));
        asienta();
        w->Check1[2]->setValue(true);
        boxes->queue(kv::vbOK);
        kvtest::pulsa(w->nButton1[0]);
        EXPECT_EQ(boxes->prompts().join(QLatin1Char('|')).toStdString(),
                  "Se traspasarán los empleados indicados en la columna No. Entrada a su nuevo número indicado en la columna No. "
                  "Salida|Traspaso TERMINADO.");
        EXPECT_EQ(filas(460), antes4);
        EXPECT_EQ(filas(470), antes5) << "the pair typed last, with its row still open, is run too";
        EXPECT_EQ(filas(4), QStringLiteral("0/0/0"));
        EXPECT_EQ(filas(5), QStringLiteral("0/0/0"));
        kvtest::pulsa(w->nButton1[1]);
    });
}

// In place: a new number already in the catalogue is refused by name and changes nothing; a free
// one takes the employee's rows.
TEST_P(RespaldoTeclas, TraspasoEnSuLugarRechazaUnNumeroOcupado)
{
    const QString antes6 = filas(6), antes5 = filas(5), nombre6 = nombre(6), nombre5 = nombre(5);
    abre<UT_TRASPASAE>(QStringLiteral("Traspaso de empleado"), [&](UT_TRASPASAE* w) {
        EXPECT_EQ(w->lblCaption->Caption(), QStringLiteral("Traspaso de empleado"));
        EXPECT_TRUE(kvtest::enFoco(w->ntext1[0])) << "the old number has the focus at load";
        EXPECT_EQ(nombres(ordenTab(w->ntext1[0], {w->ntext1[0], w->ntext1[1]})).join(QLatin1Char('|')).toStdString(), "ntext1(0)|ntext1(1)");
        EXPECT_TRUE(kvtest::teclea(w->ntext1[0], QStringLiteral("6")));
        EXPECT_EQ(w->lblNombre[0]->Caption().trimmed(), nombre6);
        EXPECT_TRUE(kvtest::teclea(w->ntext1[1], QStringLiteral("5")));
        EXPECT_EQ(w->lblNombre[1]->Caption().trimmed(), nombre5);
        kvtest::pulsa(w->nButton1[0]);
        EXPECT_EQ(boxes->prompts(), QStringList{QStringLiteral("El empleado al que quiere traspasar ya existe.")});
        EXPECT_EQ(filas(6), antes6);
        EXPECT_EQ(filas(5), antes5);

        boxes->clear();
        EXPECT_TRUE(kvtest::teclea(w->ntext1[1], QStringLiteral("600")));
        EXPECT_EQ(w->lblNombre[1]->Caption().trimmed(), QString());
        kvtest::pulsa(w->nButton1[0]);
        EXPECT_EQ(boxes->prompts(), QStringList{QStringLiteral("El proceso terminó exitosamente.")});
        EXPECT_EQ(filas(6), QStringLiteral("0/0/0"));
        EXPECT_EQ(filas(600), antes6);
        EXPECT_EQ(nombre(600), nombre6);
        kvtest::pulsa(w->nButton1[1]);
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, RespaldoTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace respaldo_teclas
