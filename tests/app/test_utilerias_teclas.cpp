// The backup, restore and engine transfer windows on the demo company, reached from Utilerías and
// worked only by keys: what each offers when it opens, the order Tab takes through it, the
// employee list typed after its check box is ticked by Space, the run started and the window
// closed by their access keys, the backup written read back by the restore's header, and the
// transfer's refusals of what it cannot use. On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/QtPrinters.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "maintenance/UT_RECUPERA.h"
#include "maintenance/UT_RESPALDO.h"
#include "maintenance/UT_SQL_TRASPASA.h"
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

INSTANTIATE_TEST_SUITE_P(Engines, RespaldoTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace respaldo_teclas
