/*
 * Draws a texture rectangle as a grid of quads whose nodes can be moved, coloured and given a
 * depth one by one. SetTextureRect sets the cell size and lays the grid out flat, so it comes
 * after SetTexture, whose size scales the coordinates, and before SetDisplacement, whose changes
 * it would overwrite. Render then copies each cell's four nodes into one shared quad and hands
 * that to the engine.
 */
#include "hgeDistortionMesh.h"

#include <algorithm>

// At least two nodes each way make one cell and keep the divisions by nCols - 1 and nRows - 1 from
// dividing by zero. The cell size stays 0, with all nodes on one point, until SetTextureRect.
hgeDistortionMesh::hgeDistortionMesh(int cols, int rows)
    : hge(hgeCreate(HGE_VERSION)), nRows(std::max(rows, 2)), nCols(std::max(cols, 2)), cellw(0), cellh(0), tx(0),
      ty(0), width(0), height(0), quad()
{
    quad.blend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE;
    disp_array.resize(static_cast<size_t>(nRows) * nCols);
    for (hgeVertex& v : disp_array) v = {0, 0, 0.5f, 0xFFFFFFFF, 0, 0};
}

// The copy calls hgeCreate for itself because each mesh releases its own hge in the destructor.
hgeDistortionMesh::hgeDistortionMesh(const hgeDistortionMesh& dm)
    : hge(hgeCreate(HGE_VERSION)), disp_array(dm.disp_array), nRows(dm.nRows), nCols(dm.nCols), cellw(dm.cellw),
      cellh(dm.cellh), tx(dm.tx), ty(dm.ty), width(dm.width), height(dm.height), quad(dm.quad)
{
}

// hge is left out: each mesh keeps the one it got when it was built.
hgeDistortionMesh& hgeDistortionMesh::operator=(const hgeDistortionMesh& dm)
{
    if (this != &dm) {
        disp_array = dm.disp_array;
        nRows = dm.nRows;
        nCols = dm.nCols;
        cellw = dm.cellw;
        cellh = dm.cellh;
        tx = dm.tx;
        ty = dm.ty;
        width = dm.width;
        height = dm.height;
        quad = dm.quad;
    }
    return *this;
}

hgeDistortionMesh::~hgeDistortionMesh()
{
    hge->Release();
}

void hgeDistortionMesh::SetTexture(HTEXTURE tex)
{
    quad.tex = tex;
}

void hgeDistortionMesh::SetTextureRect(float x, float y, float w, float h)
{
    // Without a texture the coordinates are divided by 1 and stay in pixels; a texture set later
    // doesn't rescale them.
    float tw = 1, th = 1;
    if (quad.tex) {
        tw = static_cast<float>(hge->Texture_GetWidth(quad.tex));
        th = static_cast<float>(hge->Texture_GetHeight(quad.tex));
        if (tw <= 0) tw = 1;
        if (th <= 0) th = 1;
    }
    tx = x;
    ty = y;
    width = w;
    height = h;
    // Five columns have four cells between them: a width of 128 gives cells of 32, and column 2
    // lies at x = 64.
    cellw = w / (nCols - 1);
    cellh = h / (nRows - 1);
    for (int j = 0; j < nRows; ++j) {
        for (int i = 0; i < nCols; ++i) {
            hgeVertex& v = At(i, j);
            v.tx = (x + i * cellw) / tw;
            v.ty = (y + j * cellh) / th;
            v.x = i * cellw;
            v.y = j * cellh;
        }
    }
}

// Undoes all displacements but keeps the texture coordinates, so the picture is flat again.
void hgeDistortionMesh::Clear(DWORD col, float z)
{
    for (int j = 0; j < nRows; ++j) {
        for (int i = 0; i < nCols; ++i) {
            hgeVertex& v = At(i, j);
            v.x = i * cellw;
            v.y = j * cellh;
            v.col = col;
            v.z = z;
        }
    }
}

void hgeDistortionMesh::Render(float x, float y)
{
    for (int j = 0; j < nRows - 1; ++j) {
        for (int i = 0; i < nCols - 1; ++i) {
            // The corners go round the cell, not row by row, so that the quad doesn't cross
            // itself.
            const hgeVertex* corners[4] = {&At(i, j), &At(i + 1, j), &At(i + 1, j + 1), &At(i, j + 1)};
            for (int k = 0; k < 4; ++k) {
                quad.v[k] = *corners[k];
                // Only the copy is shifted; the stored nodes stay relative to the mesh's own
                // origin, so the mesh can be drawn at many places.
                quad.v[k].x += x;
                quad.v[k].y += y;
            }
            hge->Gfx_RenderQuad(&quad);
        }
    }
}

void hgeDistortionMesh::SetZ(int col, int row, float z)
{
    if (Valid(col, row)) At(col, row).z = z;
}

void hgeDistortionMesh::SetColor(int col, int row, DWORD color)
{
    if (Valid(col, row)) At(col, row).col = color;
}

void hgeDistortionMesh::SetDisplacement(int col, int row, float dx, float dy, int ref)
{
    if (!Valid(col, row)) return;
    // The stored position is relative to the mesh origin, whatever ref is. With five columns of
    // width 32, dx = 5 for column 3 is stored as 101 from the node (96 + 5), as 69 from the centre
    // (64 + 5), and as 5 otherwise.
    switch (ref) {
    case HGEDISP_NODE:
        dx += col * cellw;
        dy += row * cellh;
        break;
    case HGEDISP_CENTER:
        dx += cellw * (nCols - 1) / 2;
        dy += cellh * (nRows - 1) / 2;
        break;
    default:
        break;
    }
    At(col, row).x = dx;
    At(col, row).y = dy;
}

float hgeDistortionMesh::GetZ(int col, int row) const
{
    // A node outside the grid reads as 0, which looks the same as a real depth of 0.
    return Valid(col, row) ? At(col, row).z : 0.0f;
}

DWORD hgeDistortionMesh::GetColor(int col, int row) const
{
    return Valid(col, row) ? At(col, row).col : 0;
}

void hgeDistortionMesh::GetDisplacement(int col, int row, float* dx, float* dy, int ref) const
{
    if (!Valid(col, row)) {
        *dx = *dy = 0;
        return;
    }
    const hgeVertex& v = At(col, row);
    // Takes off what SetDisplacement added, so the same ref gives back the same offsets, apart
    // from rounding. Both pointers are written on every path and must not be null.
    switch (ref) {
    case HGEDISP_NODE:
        *dx = v.x - col * cellw;
        *dy = v.y - row * cellh;
        break;
    case HGEDISP_CENTER:
        *dx = v.x - cellw * (nCols - 1) / 2;
        *dy = v.y - cellh * (nRows - 1) / 2;
        break;
    default:
        *dx = v.x;
        *dy = v.y;
        break;
    }
}
