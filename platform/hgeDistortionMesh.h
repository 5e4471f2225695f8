/*
 * Declares a grid of vertices kept in one row-major array, together with a single quad that
 * carries the texture and blend mode for the whole mesh. Nodes are addressed column first, then
 * row, and the private helpers turn that pair into an array index. The texture rectangle and the
 * cell size are held beside the array as floats.
 */
#pragma once
// The engine's distortion mesh: a grid of vertices over a texture rectangle whose nodes can be displaced,
// coloured and given a z each.
#include <vector>

#include "Engine.h"

constexpr int HGEDISP_NODE = 0;
constexpr int HGEDISP_TOPLEFT = 1;
constexpr int HGEDISP_CENTER = 2;

class hgeDistortionMesh {
public:
    hgeDistortionMesh(int cols, int rows);
    hgeDistortionMesh(const hgeDistortionMesh& dm);
    hgeDistortionMesh& operator=(const hgeDistortionMesh& dm);
    ~hgeDistortionMesh();

    void Render(float x, float y);
    void Clear(DWORD col = 0xFFFFFFFF, float z = 0.5f);

    void SetTexture(HTEXTURE tex);
    void SetTextureRect(float x, float y, float w, float h);
    void SetBlendMode(int blend) { quad.blend = blend; }
    void SetZ(int col, int row, float z);
    void SetColor(int col, int row, DWORD color);
    void SetDisplacement(int col, int row, float dx, float dy, int ref);

    HTEXTURE GetTexture() const { return quad.tex; }
    // All four pointers are written unconditionally, so none may be null.
    void GetTextureRect(float* x, float* y, float* w, float* h) const
    {
        *x = tx;
        *y = ty;
        *w = width;
        *h = height;
    }
    int GetBlendMode() const { return quad.blend; }
    float GetZ(int col, int row) const;
    DWORD GetColor(int col, int row) const;
    void GetDisplacement(int col, int row, float* dx, float* dy, int ref) const;
    int GetRows() const { return nRows; }
    int GetCols() const { return nCols; }

private:
    // Both indices are zero-based, and the counts themselves are out of range.
    bool Valid(int col, int row) const { return col >= 0 && row >= 0 && col < nCols && row < nRows; }
    // With 5 columns, column 2 of row 3 is element 3 * 5 + 2 = 17. Nothing is range-checked here,
    // so the pair must already satisfy Valid.
    hgeVertex& At(int col, int row) { return disp_array[static_cast<size_t>(row) * nCols + col]; }
    const hgeVertex& At(int col, int row) const { return disp_array[static_cast<size_t>(row) * nCols + col]; }

    hgeEngine* hge;
    std::vector<hgeVertex> disp_array;
    int nRows, nCols;
    float cellw, cellh;
    float tx, ty, width, height;
    hgeQuad quad;
};
