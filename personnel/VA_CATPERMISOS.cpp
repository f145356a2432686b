/*
 * Edits one kind of permit: a key, a description and four tolerances in minutes. The record bar
 * loads the two bound boxes, and nBarra1_Leer copies the four minute columns into the one grid
 * row. Editing that row puts its cells into floating boxes. Focus reaching box 5 writes them back
 * to the grid and saves, while focus reaching box 0 drops them. The bar's save and the row editor
 * both end in Grabar, which uses the modified flags of the description and the cells to choose the
 * columns it updates. Reporte needs no window and prints the whole table.
 */
#include "personnel/VA_CATPERMISOS.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>

namespace kv::personnel {

namespace {
const QString kPerModulo = QStringLiteral("VA_CATPERMISOS");
// Grid column c holds kPerColumnas[c - 1] in both loading and saving, and the headings and help
// texts follow the same order. Moving an entry here without moving those would put minutes under
// the wrong punch.
const char* const kPerColumnas[4] = {"Per_MinE1", "Per_MinS1", "Per_MinE2", "Per_MinS2"};
} // namespace

VA_CATPERMISOS::VA_CATPERMISOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(kPerModulo);
    setWindowTitle(QStringLiteral("Catálogo de permisos de retardo"));
    resize(ui::px(6600), ui::px(3900));
    ui::Constructor b(this);

    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(120), ui::px(60));
    auto* marco = b.marco(this, {"", "Catálogo de permisos de retardo", 120, 720, 6300, 1200, frCaptionLine});
    ntext1[0] = b.texto(marco, {"ntext1_0", nText::GetId, "Clave:", 1300, 240, 360, 2100, 2, "PER_CVE"});
    ntext1[0]->setCatalogo(QStringLiteral("CATPERMISOS"));
    ntext1[0]->setEditPermiteCero(false);
    slblAlta = b.etiqueta(marco, {"slblAlta", "ALTA: Registro nuevo", 3600, 390, 2600});
    slblAlta->hide();
    ntext1[1] = b.texto(marco, {"ntext1_1", nText::Alfabetico, "Descripción:", 1300, 240, 720, 5800, 25, "PER_DESC"});

    auto* eventos = b.marco(this, {"nFrame1", "Eventos", 120, 2040, 4000, 1650});
    nGrid1 = b.rejilla(eventos, QStringLiteral("nGrid1"), 120, 450, 3700, 1000,
                       {{QStringLiteral("Entrada"), 60, 2}, {QStringLiteral("S. comer"), 60, 2},
                        {QStringLiteral("R. Comer"), 60, 2}, {QStringLiteral("Salida"), 60, 2}});
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setRows(1);
    // its one row and four columns show whole: scroll bars would only squeeze them
    nGrid1->setScrollBars(NoScrollBars);
    b.terminar();

    // The row editors float over the edited row: 1..4 over the columns, 0 and 5 mark leaving
    // the row backward and forward.
    nFrame2 = new nFrame(this);
    nFrame2->setObjectName(QStringLiteral("nFrame2"));
    // Four columns of 60 pixels plus one pixel at each end make 242. Boxes 0 and 5 take those end
    // pixels, so focus can land on them although they are practically invisible. After the loop
    // below x is 1 + 4 * 60 = 241, which is where box 5 goes.
    nFrame2->setGeometry(0, 0, 4 * 60 + 2, 18);
    nFrame2->hide();
    int x = 1;
    for (int i = 0; i <= 5; ++i) {
        ntext2[i] = new nText(nFrame2);
        ntext2[i]->setObjectName(QStringLiteral("ntext2_%1").arg(i));
        ntext2[i]->setBorderStyle(nText::BorderNone);
        ntext2[i]->setEdit(nText::numeros);
        if (i >= 1 && i <= 4) {
            ntext2[i]->setMaxLength(3);
            ntext2[i]->setAlignment(nText::vbCenter);
            ntext2[i]->setGeometry(x, 0, 60, 18);
            x += 60;
        }
    }
    ntext2[0]->setGeometry(0, 0, 1, 18);
    ntext2[5]->setGeometry(x, 0, 1, 18);
    // what each minutes box is for, on the help bar as the clerk reaches the box (a tooltip is
    // never seen by a clerk who moves by keys)
    static const char* const ayudas[4] = {"Minutos que se puede llegar con retardo a la hora de entrada",
                                          "Minutos que se puede salir a comer con anticipación",
                                          "Minutos que se puede llegar con retardo de la hora de comida",
                                          "Minutos que se puede salir con anticipación"};
    // The lambda captures i alone. The help texts are static, so they still exist when the signal
    // arrives long after the constructor has returned.
    for (int i = 1; i <= 4; ++i)
        connect(ntext2[i], &nText::HelpText, this, [i](QString& ayuda) { ayuda = QString::fromUtf8(ayudas[i - 1]); });
    nGrid1->setFrame(QStringLiteral("nFrame2"));
    nGrid1->setFrameMoveable(true);
    // Copies grid row 1 into the boxes before they are shown. terminarRenglon later finds changes
    // by comparing box and cell, so a box left with an older text would count as an edit.
    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long&, long&, bool&) {
        for (int n = 1; n <= 4; ++n) {
            ntext2[n]->setText(nGrid1->TextMatrix(1, n));
            ntext2[n]->setModificado(false);
        }
    });
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long& row, bool& cancel) {
        // The catalogue has a single row of minutes, so an edit asked for on row 2 or beyond is
        // refused.
        if (row >= 2) {
            cancel = true;
            nGrid1->CancelEdit();
            return;
        }
        ntext2[1]->setFocus(Qt::OtherFocusReason);
    });
    // This signal reports each focus change in the application, not just those of this window. A
    // null target means that no widget has the focus now, and the row stays in edit. The
    // isAncestorOf tests cover a box whose inner widget takes the focus in its place.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now) return;
        if (now == ntext2[5] || ntext2[5]->isAncestorOf(now)) terminarRenglon();
        else if (now == ntext2[0] || ntext2[0]->isAncestorOf(now)) cancelarRenglon();
    });

    const bool puede = Usuario().Permiso(1);
    nBarra1->EnableMODIFICAR(puede);
    ntext1[0]->setEditCatalogoNuevos(puede);

    connect(nBarra1, &nBarra::Leer, this, &VA_CATPERMISOS::nBarra1_Leer);
    // Grabar executes its own statements, so the text handed back to the bar is emptied.
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& ssql, int&, bool&) {
        ssql.clear();
        Grabar();
    });
    connect(nBarra1, &nBarra::Imprimir, this, &VA_CATPERMISOS::nBarra1_Imprimir);
    nBarra1->setAdoTabla(QStringLiteral("CATPERMISOS"));
}

void VA_CATPERMISOS::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    slblAlta->setVisible(esUpdate == sqlInsert);
    const bool hay = esUpdate != sqlInsert && !rs.eof();
    for (int c = 1; c <= 4; ++c) {
        // A new kind starts with four zeros. The flag is cleared after the write so that a loaded
        // value doesn't count as a change in the next update.
        nGrid1->setTextMatrix(1, c, hay ? rs.toLong(QString::fromLatin1(kPerColumnas[c - 1])) : 0);
        nGrid1->setCellModificado(1, c, false);
    }
}

bool VA_CATPERMISOS::editarRenglon(long row)
{
    return nGrid1->RequestEdit(row);
}

void VA_CATPERMISOS::terminarRenglon()
{
    // Focus can reach box 5 with no row in edit, and then there is nothing to take over.
    if (!nGrid1->isRowEdit()) return;
    const long row = nGrid1->Row();
    for (int c = 1; c <= 4; ++c) {
        // Comparing texts leaves untouched cells unflagged. If just the second box goes from 0 to
        // 10, only column 2 is flagged and the update carries Per_MinS1 but not the other three
        // minute columns.
        if (ntext2[c]->Text().toString() == nGrid1->TextMatrix(row, c).toString()) continue;
        nBarra1->setModificado(true);
        nGrid1->setCellModificado(row, c, true);
        nGrid1->setTextMatrix(row, c, ntext2[c]->Text());
    }
    nGrid1->RowEditEnd(true);
    nGrid1->surface()->setFocus(Qt::OtherFocusReason);
    nGrid1->setReDraw(true);
    // The test is on the bar's flag and not on this row, so a change already pending on the bar is
    // saved too, even when no minute changed.
    if (nBarra1->Modificado()) {
        Grabar();
        ntext1[0]->setFocus(Qt::OtherFocusReason);
    }
}

void VA_CATPERMISOS::cancelarRenglon()
{
    // CancelEdit and setFocus can move the focus, and the focusChanged handler may then call this
    // method again. The flag makes such a nested call return at once.
    if (m_cancelando) return;
    m_cancelando = true;
    if (nGrid1->isRowEdit()) {
        nGrid1->CancelEdit(true);
        nGrid1->surface()->setFocus(Qt::OtherFocusReason);
    }
    m_cancelando = false;
}

void VA_CATPERMISOS::Grabar()
{
    // Builds the same statement for both modes. An update takes the description and minutes only
    // where flagged, and an insert takes them all. Per_Motivo is added unconditionally, so an
    // update has a column to set even when nothing is flagged.
    auto armar = [this](tSqlMake& m, int modo) {
        const bool todo = modo != tSqlMake::Update;
        m.Inicializa(QStringLiteral("CATALOGO PERMISOS"), modo);
        m.AddKey(QStringLiteral("Per_Cve"), ntext1[0]->Text().toLongLong());
        m.Add(QStringLiteral("Per_Desc"), ntext1[1]->Text().toString(), todo || ntext1[1]->isModificado());
        for (int c = 1; c <= 4; ++c)
            m.Add(QString::fromLatin1(kPerColumnas[c - 1]), nGrid1->TextMatrix(1, c).toString().trimmed().toLongLong(),
                  todo || nGrid1->CellModificado(1, c));
        m.Add(QStringLiteral("Per_Motivo"), QStringLiteral(""), true, tSqlMake::String); // empty, never NULL
    };
    tSqlMake upd;
    armar(upd, tSqlMake::Update);
    const long n = upd.Execute();
    // A negative count means failure. Returning here leaves the flags up, so the next save sends
    // the same fields again.
    if (n < 0) return;
    // No row matched the key, so the kind isn't stored yet and goes in complete.
    if (n == 0) {
        tSqlMake ins;
        armar(ins, tSqlMake::Insert);
        if (ins.Execute() < 0) return;
    }
    nBarra1->setModificado(false);
    ntext1[1]->setModificado(false);
    for (int c = 1; c <= 4; ++c) nGrid1->setCellModificado(1, c, false);
}

void VA_CATPERMISOS::nBarra1_Imprimir()
{
    Reporte();
}

void VA_CATPERMISOS::Reporte()
{
    const QString sql = QStringLiteral("select  * from [CATALOGO PERMISOS] order by per_cve");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        // Any answer other than retry leaves before IniciaReporte, so no report is left open.
        if (ManejaError(kPerModulo, QStringLiteral("Reporte"), sql) != kv::vbRetry) return;
    }
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte de permisos"));
    p.AgregaEncabezado(QStringLiteral("Clave     Descripción                          I  N  D  I  C  A  C  I  O  N  E  S "));
    // Each replace swaps a stretch of blanks for a word of the same length, which keeps the later
    // positions valid. The last one starts at 77 and its 6 letters end exactly at 83.
    QString segunda(83, QLatin1Char(' '));
    segunda.replace(46, 7, QStringLiteral("Entrada"));
    segunda.replace(55, 9, QStringLiteral("S. Comida"));
    segunda.replace(66, 9, QStringLiteral("R. Comida"));
    segunda.replace(77, 6, QStringLiteral("Salida"));
    p.AgregaEncabezado(segunda);
    const QString picture = QStringLiteral("   ##     \\                                \\      ###        ###        ###     ###");
    for (; !rs.eof(); rs.moveNext()) {
        // Leaves the loop and not the method, so that TerminaReporte still closes a cancelled
        // report.
        if (p.Cancelado()) break;
        p.ImprimeFormato(picture, rs.toLong(QStringLiteral("Per_Cve")), rs.text(QStringLiteral("Per_Desc")),
                         rs.toLong(QStringLiteral("Per_MinE1")), rs.toLong(QStringLiteral("Per_MinS1")),
                         rs.toLong(QStringLiteral("Per_MinE2")), rs.toLong(QStringLiteral("Per_MinS2")));
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void VA_CATPERMISOS::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::personnel
