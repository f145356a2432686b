#pragma once
// The frame the two document captures share (pre-payroll movements and the departmental
// breakdown): the record bar and the user, the document number and date between the period
// buttons, the grid edited row by row through a frame of boxes laid over the row, the
// counters and buttons under it, and the hidden import panel. Each window adds its columns,
// its boxes' kinds and what its rows mean.
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;
class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nText;

namespace ui {
class Constructor;
}
namespace kv::payroll {
struct RenglonHoja;
}

class VentanaDocumento : public QWidget {
    Q_OBJECT
public:
    // Columns both grids keep in the same place: 1..kUltimaEditable are edited in the boxes.
    enum ColComun { kUltimaEditable = 9, kColUsuario = 10, kColFMod = 11, kColReg = 12, kColModificado = 13 };

    nBarra* nBarra1 = nullptr;
    nText* nText2 = nullptr; // "Documento"
    nText* nText3 = nullptr; // "Fecha "
    nCheck* nCheck2 = nullptr;
    nLabel* nlblSemana = nullptr;
    nLabel* nlblUserMod = nullptr;
    nLabel* slblUsuario = nullptr;
    nLabel* nLabel4_2 = nullptr;
    nButton* nButton1[2] = {};
    nButton* nButtonImportar = nullptr; // "nButton": shows the import panel
    nButton* nButton2 = nullptr;
    nGrid* nGrid1 = nullptr;
    nFrame* nFrame1 = nullptr;
    nText* ntext1[11] = {};
    nFrame* Frame3 = nullptr;
    nText* nText4 = nullptr;
    nButton* nButton7 = nullptr;
    nLabel* Label2[3] = {};
    QLabel* sFoto = nullptr; // the employee photo, on windows with an employee row

    // The employee's photo (none for 0), from the folder read when the window opened.
    void presentaFoto(long empleado);

    // The boxes' texts back into the row being edited, marked modified where they changed, as
    // the commit of a row edit does.
    void terminarRenglon();

protected:
    explicit VentanaDocumento(QWidget* parent);

    // The controls and their places. titulos/anchos: the grid's columns (kColUsuario and after
    // hidden). A window with an employee row passes its box and name label: they go on a row of
    // their own under the document row, with "Navegar sólo vigentes" after them.
    void armar(ui::Constructor& b, int columnas, const char* const titulos[], const int anchos[], nText* empleado = nullptr,
               nLabel* nombre = nullptr);
    // The edit frame: one borderless box over each column 1..kUltimaEditable, box 0 before them
    // and box 10 after them catching the focus that leaves the row.
    void armarEdicion();
    // The import panel's workbook: read and checked whole, then each gathered row written
    // through escribir (false when the database refused it), all in one transaction; the stages
    // on the panel's labels, then how it ended and the amount columns it did not store, and the
    // document shown again as stored. modulo names the window to the error reporter.
    void importarHoja(const QString& modulo, const std::function<bool(const kv::payroll::RenglonHoja&)>& escribir);
    // Shows the document again as it is stored.
    virtual void recargar() = 0;
    // "Registros:" counts the rows of the grid the document holds stored (a number in kColReg),
    // after a save or a deletion as after a read.
    void cuentaRegistros();
    long m_fila = 0;
    QString m_rutaFotos;
    QVBoxLayout* m_lay = nullptr;
};
