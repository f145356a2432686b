/*
 * Builds and serves the common part of a document window: its controls, the editing of a grid row
 * and the import of a workbook. A derived window calls armar first, which creates the grid, and
 * armarEdicion after it, because the edit boxes take their widths from the grid's columns. Edited
 * texts stay in the ntext1 boxes until terminarRenglon copies them into the row. nBarra1 holds the
 * modified state that importarHoja settles before it writes, and recargar, supplied by the derived
 * window, then shows the stored document.
 */
#include "payroll/capture/VentanaDocumento.h"

#include "attendance/FotoEmpleado.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/NewModule.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "payroll/capture/HojaInstrucciones.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

VentanaDocumento::VentanaDocumento(QWidget* parent) : QWidget(parent) {}

void VentanaDocumento::armar(ui::Constructor& b, int columnas, const char* const titulos[], const int anchos[], nText* empleado,
                             nLabel* nombre)
{
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->setManual(true);
    nBarra1->setEnableAlta(false);
    // Fixes the bar at the size it already has, so the layout below cannot stretch or shrink it.
    nBarra1->setFixedSize(nBarra1->size());
    nText2 = b.texto(this, {"nText2", nText::numeros, "Documento", 1000, 0, 0, 2300, 10});
    nText3 = b.texto(this, {"nText3", nText::fecha, "Fecha ", 700, 0, 0, 2200});
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes"});
    nlblSemana = b.etiqueta(this, {"nlblSemana", "", 0, 0, 3500});
    nlblUserMod = b.etiqueta(this, {"nlblUserMod", "", 0, 0, 4500});
    auto* nLabel1 = b.etiqueta(this, {"nLabel1", "Usuario:", 0, 0, 800});
    slblUsuario = b.etiqueta(this, {"slblUsuario", Usuario().NOMBRE, 0, 0, 2500});
    auto* nLabel4_1 = b.etiqueta(this, {"nLabel4_1", "Registros:", 0, 0, 1000});
    nLabel4_2 = b.etiqueta(this, {"nLabel4_2", "0", 0, 0, 800});
    nButton1[0] = b.boton(this, {"nButton1_0", "< Anterior"});
    nButton1[1] = b.boton(this, {"nButton1_1", "Siguiente >"});
    nButtonImportar = b.boton(this, {"nButton", "Importar"});
    nButton2 = b.boton(this, {"nButton2", "Reordenar captura"});
    for (auto* x : {nButton1[0], nButton1[1], nButtonImportar, nButton2}) x->setMinimumSize(130, 26);

    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 0, 0, 0, 0);
    nGrid1->setCols(columnas);
    // Grid columns count from 1 and the arrays from 0, so column 1 takes titulos[0] and anchos[0];
    // both arrays need at least columnas entries.
    for (int c = 1; c <= columnas; ++c) {
        nGrid1->setColHeader(c, QString::fromUtf8(titulos[c - 1]));
        nGrid1->setColWidth(c, anchos[c - 1]);
        if (c >= kColUsuario) nGrid1->setColVisible(c, false);
    }
    nGrid1->WidenToTitles(12); // headers never run together
    nGrid1->setRowHeight(15);
    nGrid1->setAllowSort(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setRows(1);

    Frame3 = b.marco(this, {"Frame3", "Importar prenomina.", 0, 0, 0, 0, frCaptionLine});
    nText4 = b.texto(Frame3, {"nText4", nText::ArchivoLeer, "Archivo", 800, 0, 0, 5000, 250});
    nText4->setDialogFilter(QStringLiteral("Archivos de excel (*.xls;*.xlsx)|*.xls;*.xlsx"));
    nText4->setModificarBarra(false); // the book's name is no part of the document
    nButton7 = b.boton(Frame3, {"nButton7", "Importar"});
    nButton7->setMinimumSize(110, 26);
    for (int i = 0; i < 3; ++i) {
        Label2[i] = b.etiqueta(Frame3, {QStringLiteral("Label2_%1").arg(i), "", 0, 0, 5500});
        // Hidden until the import writes its stage, its line kept: the "Archivo" box above
        // stays where the clerk clicked it.
        QSizePolicy sp = Label2[i]->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        Label2[i]->setSizePolicy(sp);
        // Room for one line of text plus 4 pixels, set while the caption is still empty, so the
        // first stage text does not change the panel's height.
        Label2[i]->setMinimumHeight(Label2[i]->fontMetrics().height() + 4);
        Label2[i]->hide();
    }
    auto* fl = new QVBoxLayout(Frame3);
    fl->setContentsMargins(8, 24, 8, 8);
    auto* fila = new QHBoxLayout;
    fila->addWidget(nText4, 1);
    fila->addWidget(nButton7);
    fl->addLayout(fila);
    for (auto* l : Label2) fl->addWidget(l);
    Frame3->hide();

    m_lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(nBarra1);
    arriba->addStretch();
    arriba->addWidget(nLabel1, 0, Qt::AlignVCenter);
    arriba->addWidget(slblUsuario, 0, Qt::AlignVCenter);
    m_lay->addLayout(arriba);
    auto* doc = new QHBoxLayout;
    doc->addWidget(nText2);
    doc->addWidget(nText3);
    doc->addWidget(nButton1[0]);
    doc->addWidget(nlblSemana, 1);
    doc->addWidget(nButton1[1]);
    // The check box is added once: at the end of this row when there is no employee box, otherwise
    // on the employee row below.
    if (!empleado) doc->addWidget(nCheck2);
    m_lay->addLayout(doc);
    if (empleado) {
        // One line of text beside the photo, not boxes as tall as it.
        auto* emp = new QHBoxLayout;
        emp->addWidget(empleado, 0, Qt::AlignVCenter);
        if (nombre) emp->addWidget(nombre, 1, Qt::AlignVCenter);
        emp->addWidget(nCheck2, 0, Qt::AlignVCenter);
        sFoto = new QLabel(this);
        sFoto->setObjectName(QStringLiteral("sFoto"));
        sFoto->setFixedSize(60, 75);
        sFoto->setScaledContents(true);
        sFoto->setFrameShape(QFrame::Box);
        emp->addWidget(sFoto);
        m_lay->addLayout(emp);
        m_rutaFotos = RutinasAsistencia::GetRutaFotos();
        sFoto->setVisible(!m_rutaFotos.isEmpty()); // no empty frame where no photo can ever show
        // the keyboard goes from the date to the employee, as the rows lie
        setTabOrder(nText3, empleado);
        setTabOrder(empleado, nCheck2);
    }
    m_lay->addWidget(nGrid1, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(nlblUserMod, 1);
    abajo->addWidget(nLabel4_1);
    abajo->addWidget(nLabel4_2);
    abajo->addWidget(nButtonImportar);
    abajo->addWidget(nButton2);
    m_lay->addLayout(abajo);
    m_lay->addWidget(Frame3);
}

void VentanaDocumento::cuentaRegistros()
{
    long n = 0;
    // Only a number above zero in kColReg counts: cells with 12, 13 and 0 show 2 in the label.
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (RutinasAsistencia::dval(nGrid1->TextMatrix(r, kColReg).toString()) > 0) ++n;
    nLabel4_2->setCaption(QString::number(n));
}

// armar sets sFoto and m_rutaFotos only when it is given an employee box, so that is a
// precondition for calling this.
void VentanaDocumento::presentaFoto(long empleado)
{
    kv::attendance::presentaFoto(sFoto, empleado, m_rutaFotos);
}

void VentanaDocumento::armarEdicion()
{
    nFrame1 = new nFrame(this);
    nFrame1->setObjectName(QStringLiteral("nFrame1"));
    nFrame1->setCaptionStyle(frCaptionNone);
    nFrame1->hide();
    // A box and the column it edits share the same index, which lets terminarRenglon walk both
    // with one counter.
    for (int i = 0; i <= 10; ++i) {
        ntext1[i] = new nText(nFrame1);
        ntext1[i]->setObjectName(QStringLiteral("ntext1_%1").arg(i));
        ntext1[i]->setBorderStyle(nText::BorderNone);
    }
    ntext1[1]->setEdit(nText::Catalogos);
    ntext1[1]->setCatalogo(QStringLiteral("EMPLEADOS"));
    // The boxes are laid edge to edge by adding up widths: with columns 60 and 40 wide, box 1
    // starts at 1, box 2 at 61 and box 3 at 101. A column of no width still gets one pixel.
    int x = 1;
    for (int c = 1; c <= kUltimaEditable; ++c) {
        const int a = std::max(int(nGrid1->ColWidth(c)), 1);
        ntext1[c]->setGeometry(x, 0, a, 18);
        x += a;
    }
    // One pixel is enough for these two to take the keyboard focus, which a hidden widget could
    // not do.
    ntext1[0]->setGeometry(0, 0, 1, 18);
    ntext1[10]->setGeometry(x, 0, 1, 18);
    nFrame1->setGeometry(0, 0, x + 2, 18);
    // The frame is handed over by its object name, so this text must match the name set above.
    nGrid1->setFrame(QStringLiteral("nFrame1"));
    nGrid1->setFrameMoveable(true);
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long&, bool&) {
        // Enabled before the focus is moved, since a disabled widget cannot take it.
        ntext1[1]->setEnabledProperty(true);
        ntext1[1]->setFocus(Qt::OtherFocusReason);
    });
}

void VentanaDocumento::terminarRenglon()
{
    // A row number in m_fila has priority; at zero the grid's current row is used.
    const long r = m_fila > 0 ? m_fila : nGrid1->Row();
    // Compares box and cell as text to mark the cells that changed. This has to finish before the
    // copy below, because afterwards cells and boxes are equal and the changed ones could no
    // longer be told apart.
    for (int c = 1; c <= kUltimaEditable; ++c) {
        if (nGrid1->TextMatrix(r, c).toString() != ntext1[c]->Text().toString()) {
            nBarra1->setModificado(true);
            nGrid1->setCellModificado(r, c, true);
        }
    }
    if (nBarra1->Modificado()) {
        for (int c = 1; c <= kUltimaEditable; ++c) nGrid1->setTextMatrix(r, c, ntext1[c]->Text());
        nGrid1->setTextMatrix(r, kColUsuario, Usuario().USER_NAME());
        nGrid1->setTextMatrix(r, kColFMod, QDate::currentDate());
        nGrid1->setTextMatrix(r, kColModificado, 1);
    }
    nGrid1->setFocus(Qt::OtherFocusReason);
    nGrid1->RowEditEnd(true);
}

void VentanaDocumento::importarHoja(const QString& modulo, const std::function<bool(const kv::payroll::RenglonHoja&)>& escribir)
{
    // Rows edited and not saved are settled first: the window shows the document as stored after.
    if (!nBarra1->ChecaModificado()) return;
    // Only the row writer and the stage texts are supplied here; the cancel check and the handlers
    // for employees not found stay as ImportadorHoja sets them.
    kv::payroll::ImportadorHoja imp;
    imp.modulo = modulo;
    imp.escribir = escribir;
    imp.estado = [this](int i, const QString& t) {
        Label2[i]->setCaption(t);
        Label2[i]->setVisible(!t.isEmpty());
        // The import runs on the interface thread, so without this the stage labels would not be
        // repainted until it ended.
        QApplication::processEvents();
    };
    // The book is read and checked whole before its rows are written in one transaction; what
    // stopped it was told by the reading, once.
    const kv::payroll::ResultadoHoja r = kv::payroll::LectorInstrucciones(imp).leer(nText4->Text().toString(), windowTitle());
    // An import that did not finish leaves the panel open with the file name in it, ready for
    // another try, and the grid as it was.
    if (r.fin != kv::payroll::ResultadoHoja::Terminada) return;
    recargar();
    NewModule::Beep();
    QString texto = QStringLiteral("Importación terminada.");
    // Each amount column adds its own line, so two of them give a message of three lines.
    for (const QString& c : r.importes)
        texto += QStringLiteral("\nLa columna %1 es un importe y esta ventana guarda unidades: sus valores no se importaron.").arg(c);
    kv::MsgBox(texto, kv::vbInformation, QStringLiteral("Kronvale"));
    Frame3->hide();
}
