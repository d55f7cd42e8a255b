// Vorn's platform layer: window, input, immediate drawing, meshes, shaders, textures,
// render targets, text and audio, with the type, constant and function names of the
// raylib interface the game is written against. GLFW, GL, stb and SDL stay behind this
// header; nothing here includes them.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

struct Vector2 {
  float x, y;
};

struct Vector3 {
  float x, y, z;
};

struct Vector4 {
  float x, y, z, w;
};

// Element (row r, column c) is m[4c + r]; translation is m12, m13, m14 and vectors are
// columns. The fields are declared row by row (so a brace initialiser reads as the
// matrix on paper); never copy the struct to GL as it is: build float[16] as m0..m15.
struct Matrix {
  float m0, m4, m8, m12;
  float m1, m5, m9, m13;
  float m2, m6, m10, m14;
  float m3, m7, m11, m15;
};

struct Color {
  unsigned char r, g, b, a;
};

struct Rectangle {
  float x, y, width, height;
};

struct Image {
  void* data;  // malloc'd; UnloadImage frees it
  int width;
  int height;
  int mipmaps;
  int format;  // PixelFormat
};

struct Texture {
  unsigned int id;
  int width;
  int height;
  int mipmaps;
  int format;
};
using Texture2D = Texture;

struct RenderTexture {
  unsigned int id;    // framebuffer
  Texture texture;    // colour attachment
  Texture depth;      // depth renderbuffer (id only)
};
using RenderTexture2D = RenderTexture;

struct GlyphInfo {
  int value;
  int offsetX;
  int offsetY;
  int advanceX;
  Image image;
};

struct Font {
  int baseSize;
  int glyphCount;
  int glyphPadding;
  Texture2D texture;
  Rectangle* recs;
  GlyphInfo* glyphs;
};

struct Camera3D {
  Vector3 position;
  Vector3 target;
  Vector3 up;
  float fovy;
  int projection;  // CAMERA_PERSPECTIVE or CAMERA_ORTHOGRAPHIC
};
using Camera = Camera3D;

// `locs` points to a layer-owned table of 32 slots shared by every copy of the shader:
// writing a slot through one copy is seen by all of them.
struct Shader {
  unsigned int id;
  int* locs;
};

struct MaterialMap {
  Texture2D texture;
  Color color;
  float value;
};

// `maps` points to a layer-owned array of 12 maps shared by every copy.
struct Material {
  Shader shader;
  MaterialMap* maps;
  float params[4];
};

// CPU arrays come from malloc (UnloadMesh frees them). Missing arrays are null.
struct Mesh {
  int vertexCount;
  int triangleCount;
  float* vertices;        // 3 per vertex
  float* texcoords;       // 2 per vertex
  float* normals;         // 3 per vertex
  unsigned char* colors;  // 4 per vertex
  unsigned short* indices;  // 3 per triangle, or null for unindexed meshes
  unsigned int vaoId;
  unsigned int* vboId;    // position, texcoord, normal, colour, index buffers
};

// `meshes`, `materials` and `meshMaterial` are layer-owned arrays shared by every copy.
struct Model {
  Matrix transform;
  int meshCount;
  int materialCount;
  Mesh* meshes;
  Material* materials;
  int* meshMaterial;
};

struct BoundingBox {
  Vector3 min;
  Vector3 max;
};

struct Ray {
  Vector3 position;
  Vector3 direction;
};

struct RayCollision {
  bool hit;
  float distance;
  Vector3 point;
  Vector3 normal;
};

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

inline constexpr Color WHITE{255, 255, 255, 255};
inline constexpr Color BLACK{0, 0, 0, 255};
inline constexpr Color BLANK{0, 0, 0, 0};
inline constexpr Color RAYWHITE{245, 245, 245, 255};
inline constexpr Color RED{230, 41, 55, 255};
inline constexpr Color GREEN{0, 228, 48, 255};
inline constexpr Color LIME{0, 158, 47, 255};
inline constexpr Color ORANGE{255, 161, 0, 255};

enum ConfigFlags : unsigned int {
  FLAG_WINDOW_RESIZABLE = 0x00000004,
};

// Key codes are the GLFW codes of the physical keys.
enum KeyboardKey {
  KEY_NULL = 0,
  KEY_APOSTROPHE = 39,
  KEY_COMMA = 44,
  KEY_MINUS = 45,
  KEY_PERIOD = 46,
  KEY_SLASH = 47,
  KEY_ZERO = 48,
  KEY_ONE = 49,
  KEY_TWO = 50,
  KEY_THREE = 51,
  KEY_FOUR = 52,
  KEY_FIVE = 53,
  KEY_SIX = 54,
  KEY_SEVEN = 55,
  KEY_EIGHT = 56,
  KEY_NINE = 57,
  KEY_SEMICOLON = 59,
  KEY_EQUAL = 61,
  KEY_A = 65,
  KEY_B = 66,
  KEY_C = 67,
  KEY_D = 68,
  KEY_E = 69,
  KEY_F = 70,
  KEY_G = 71,
  KEY_H = 72,
  KEY_I = 73,
  KEY_J = 74,
  KEY_K = 75,
  KEY_L = 76,
  KEY_M = 77,
  KEY_N = 78,
  KEY_O = 79,
  KEY_P = 80,
  KEY_Q = 81,
  KEY_R = 82,
  KEY_S = 83,
  KEY_T = 84,
  KEY_U = 85,
  KEY_V = 86,
  KEY_W = 87,
  KEY_X = 88,
  KEY_Y = 89,
  KEY_Z = 90,
  KEY_LEFT_BRACKET = 91,
  KEY_BACKSLASH = 92,
  KEY_RIGHT_BRACKET = 93,
  KEY_GRAVE = 96,
  KEY_SPACE = 32,
  KEY_ESCAPE = 256,
  KEY_ENTER = 257,
  KEY_TAB = 258,
  KEY_BACKSPACE = 259,
  KEY_INSERT = 260,
  KEY_DELETE = 261,
  KEY_RIGHT = 262,
  KEY_LEFT = 263,
  KEY_DOWN = 264,
  KEY_UP = 265,
  KEY_PAGE_UP = 266,
  KEY_PAGE_DOWN = 267,
  KEY_HOME = 268,
  KEY_END = 269,
  KEY_CAPS_LOCK = 280,
  KEY_SCROLL_LOCK = 281,
  KEY_NUM_LOCK = 282,
  KEY_PRINT_SCREEN = 283,
  KEY_PAUSE = 284,
  KEY_F1 = 290,
  KEY_F2 = 291,
  KEY_F3 = 292,
  KEY_F4 = 293,
  KEY_F5 = 294,
  KEY_F6 = 295,
  KEY_F7 = 296,
  KEY_F8 = 297,
  KEY_F9 = 298,
  KEY_F10 = 299,
  KEY_F11 = 300,
  KEY_F12 = 301,
  KEY_KP_0 = 320,
  KEY_KP_1 = 321,
  KEY_KP_2 = 322,
  KEY_KP_3 = 323,
  KEY_KP_4 = 324,
  KEY_KP_5 = 325,
  KEY_KP_6 = 326,
  KEY_KP_7 = 327,
  KEY_KP_8 = 328,
  KEY_KP_9 = 329,
  KEY_KP_DECIMAL = 330,
  KEY_KP_DIVIDE = 331,
  KEY_KP_MULTIPLY = 332,
  KEY_KP_SUBTRACT = 333,
  KEY_KP_ADD = 334,
  KEY_KP_ENTER = 335,
  KEY_KP_EQUAL = 336,
  KEY_LEFT_SHIFT = 340,
  KEY_LEFT_CONTROL = 341,
  KEY_LEFT_ALT = 342,
  KEY_LEFT_SUPER = 343,
  KEY_RIGHT_SHIFT = 344,
  KEY_RIGHT_CONTROL = 345,
  KEY_RIGHT_ALT = 346,
  KEY_RIGHT_SUPER = 347,
  KEY_KB_MENU = 348,
};

enum MouseButton {
  MOUSE_BUTTON_LEFT = 0,
  MOUSE_BUTTON_RIGHT = 1,
  MOUSE_BUTTON_MIDDLE = 2,
};

enum MouseCursor {
  MOUSE_CURSOR_DEFAULT = 0,
  MOUSE_CURSOR_ARROW = 1,
  MOUSE_CURSOR_IBEAM = 2,
  MOUSE_CURSOR_CROSSHAIR = 3,
  MOUSE_CURSOR_POINTING_HAND = 4,
  MOUSE_CURSOR_RESIZE_EW = 5,
  MOUSE_CURSOR_RESIZE_NS = 6,
};

enum Gesture : unsigned int {
  GESTURE_NONE = 0,
  GESTURE_TAP = 1,
};

enum PixelFormat {
  PIXELFORMAT_UNCOMPRESSED_GRAYSCALE = 1,
  PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA = 2,
  PIXELFORMAT_UNCOMPRESSED_R8G8B8 = 4,
  PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 = 7,
  PIXELFORMAT_UNCOMPRESSED_R32G32B32A32 = 10,
  PIXELFORMAT_UNCOMPRESSED_R16G16B16A16 = 13,
};

// Framebuffer attachment points and kinds (rlFramebufferAttach).
enum FramebufferAttachType {
  RL_ATTACHMENT_COLOR_CHANNEL0 = 0,
  RL_ATTACHMENT_COLOR_CHANNEL1 = 1,
  RL_ATTACHMENT_COLOR_CHANNEL2 = 2,
  RL_ATTACHMENT_COLOR_CHANNEL3 = 3,
  RL_ATTACHMENT_DEPTH = 100,
};
enum FramebufferAttachTextureType {
  RL_ATTACHMENT_TEXTURE2D = 100,
};

// Framebuffer binding points (rlBindFramebuffer) and the layer a blit copies.
enum FramebufferTarget {
  RL_READ_FRAMEBUFFER = 0x8CA8,
  RL_DRAW_FRAMEBUFFER = 0x8CA9,
};
inline constexpr int RL_COLOR_BUFFER_BIT = 0x4000;

enum TextureFilter {
  TEXTURE_FILTER_POINT = 0,
  TEXTURE_FILTER_BILINEAR = 1,
};

enum TextureWrap {
  TEXTURE_WRAP_REPEAT = 0,
  TEXTURE_WRAP_CLAMP = 1,
};

enum BlendMode {
  BLEND_ALPHA = 0,
  BLEND_ADDITIVE = 1,
};

enum CameraProjection {
  CAMERA_PERSPECTIVE = 0,
  CAMERA_ORTHOGRAPHIC = 1,
};

enum ShaderUniformDataType {
  SHADER_UNIFORM_FLOAT = 0,
  SHADER_UNIFORM_VEC2 = 1,
  SHADER_UNIFORM_VEC3 = 2,
  SHADER_UNIFORM_VEC4 = 3,
  SHADER_UNIFORM_INT = 4,
  SHADER_UNIFORM_SAMPLER2D = 12,
};

enum MaterialMapIndex {
  MATERIAL_MAP_DIFFUSE = 0,
  MATERIAL_MAP_METALNESS = 1,
};

inline constexpr int MAX_MATERIAL_MAPS = 12;
inline constexpr int MAX_SHADER_LOCATIONS = 32;

// Slots of Shader.locs; material map i is slot SHADER_LOC_MAP_DIFFUSE + i.
enum ShaderLocationIndex {
  SHADER_LOC_VERTEX_POSITION = 0,
  SHADER_LOC_VERTEX_TEXCOORD01 = 1,
  SHADER_LOC_VERTEX_TEXCOORD02 = 2,
  SHADER_LOC_VERTEX_NORMAL = 3,
  SHADER_LOC_VERTEX_TANGENT = 4,
  SHADER_LOC_VERTEX_COLOR = 5,
  SHADER_LOC_MATRIX_MVP = 6,
  SHADER_LOC_MATRIX_VIEW = 7,
  SHADER_LOC_MATRIX_PROJECTION = 8,
  SHADER_LOC_MATRIX_MODEL = 9,
  SHADER_LOC_MATRIX_NORMAL = 10,
  SHADER_LOC_VECTOR_VIEW = 11,
  SHADER_LOC_COLOR_DIFFUSE = 12,
  SHADER_LOC_COLOR_SPECULAR = 13,
  SHADER_LOC_COLOR_AMBIENT = 14,
  SHADER_LOC_MAP_DIFFUSE = 15,
  SHADER_LOC_MAP_METALNESS = 16,
  SHADER_LOC_MAP_NORMAL = 17,
};

inline constexpr int rlCullFront = 0;
inline constexpr int rlCullBack = 1;

// ---------------------------------------------------------------------------
// Window, timing and pacing
// ---------------------------------------------------------------------------

void SetConfigFlags(unsigned int flags);
void InitWindow(int width, int height, const char* title);
bool WindowShouldClose();
void CloseWindow();
void SetExitKey(int key);
void SetWindowMinSize(int width, int height);
void MaximizeWindow();
void ToggleBorderlessWindowed();
void SetMouseCursor(int cursor);
int GetScreenWidth();
int GetScreenHeight();
int GetRenderWidth();
int GetRenderHeight();
void BeginDrawing();
void EndDrawing();
void SetTargetFPS(int fps);
double GetTime();
float GetFrameTime();
int GetFPS();

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

bool IsKeyDown(int key);
bool IsKeyPressed(int key);
bool IsKeyReleased(int key);
bool IsKeyPressedRepeat(int key);
int GetKeyPressed();
int GetCharPressed();
Vector2 GetMousePosition();
Vector2 GetMouseDelta();
bool IsMouseButtonPressed(int button);
bool IsMouseButtonDown(int button);
bool IsMouseButtonReleased(int button);
float GetMouseWheelMove();
void DisableCursor();
void EnableCursor();
void SetGesturesEnabled(unsigned int flags);
int GetGestureDetected();
bool CheckCollisionPointRec(Vector2 point, Rectangle rec);

// ---------------------------------------------------------------------------
// 2D drawing
// ---------------------------------------------------------------------------

void ClearBackground(Color color);
void DrawRectangle(int x, int y, int width, int height, Color color);
void DrawRectangleRec(Rectangle rec, Color color);
void DrawRectangleLines(int x, int y, int width, int height, Color color);
void DrawRectangleLinesEx(Rectangle rec, float lineThick, Color color);
void DrawRectangleGradientV(int x, int y, int width, int height, Color top, Color bottom);
void DrawRectangleGradientH(int x, int y, int width, int height, Color left, Color right);
void DrawRectangleRounded(Rectangle rec, float roundness, int segments, Color color);
void DrawRectangleRoundedLines(Rectangle rec, float roundness, int segments, Color color);
void DrawCircle(int centerX, int centerY, float radius, Color color);
void DrawCircleV(Vector2 center, float radius, Color color);
void DrawCircleLines(int centerX, int centerY, float radius, Color color);
void DrawLine(int startX, int startY, int endX, int endY, Color color);
void DrawLineEx(Vector2 start, Vector2 end, float thick, Color color);
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                    float rotation, Color tint);
void DrawTextureEx(Texture2D texture, Vector2 position, float rotation, float scale, Color tint);

// ---------------------------------------------------------------------------
// fonts and text (block kept by the text side of the layer)
// ---------------------------------------------------------------------------

Font LoadFontFromMemory(const char* fileType, const unsigned char* fileData, int dataSize,
                        int fontSize, const int* codepoints, int codepointCount);
int GetGlyphIndex(Font font, int codepoint);
void DrawTextEx(Font font, const char* text, Vector2 position, float fontSize, float spacing,
                Color tint);
Vector2 MeasureTextEx(Font font, const char* text, float fontSize, float spacing);
Font GetFontDefault();
void DrawText(const char* text, int posX, int posY, int fontSize, Color color);
void UnloadFont(Font font);
void DrawFPS(int posX, int posY);

// end of fonts and text

// ---------------------------------------------------------------------------
// Images and textures
// ---------------------------------------------------------------------------

Image LoadImageFromMemory(const char* fileType, const unsigned char* fileData, int dataSize);
void UnloadImage(Image image);
Texture2D LoadTextureFromImage(Image image);
void UnloadTexture(Texture2D texture);
void SetTextureFilter(Texture2D texture, int filter);
// TextureWrap: how sampling past the edges reads, in both directions.
void SetTextureWrap(Texture2D texture, int wrap);

// ---------------------------------------------------------------------------
// Render textures
// ---------------------------------------------------------------------------

RenderTexture2D LoadRenderTexture(int width, int height);
void UnloadRenderTexture(RenderTexture2D target);
void BeginTextureMode(RenderTexture2D target);
void EndTextureMode();

// Framebuffers assembled by hand, for targets with several colour layers or a depth layer
// that a later pass samples. A RenderTexture2D whose id is such a framebuffer (texture: its
// first colour layer, depth: its depth texture) works with BeginTextureMode.
//
// A texture for drawing into, uninitialised when data is null: 8-bit RGBA, 16-bit or 32-bit
// float RGBA, or one 8-bit channel (GRAYSCALE: keeps what is drawn in red, samples as grey)
// (PixelFormat). Point sampled, clamped at its edges. 0 on failure.
unsigned int rlLoadTexture(const void* data, int width, int height, int format, int mipmapCount);
// A 24-bit depth texture (useRenderBuffer false) or renderbuffer (true), with the window's
// 8 bits of stencil beside it; a shader samples the texture's depth, 0..1, in its red channel.
unsigned int rlLoadTextureDepth(int width, int height, bool useRenderBuffer);
// A 16-bit depth renderbuffer with no stencil, half the memory of the one above: for a target
// whose depth only orders what is drawn into it, never sampled nor copied to or from the
// window's.
unsigned int rlLoadDepthRenderbuffer16(int width, int height);
void rlUnloadTexture(unsigned int id);
unsigned int rlLoadFramebuffer();
// Attaches texture texId at attachType; texType RL_ATTACHMENT_TEXTURE2D, mipLevel 0. A depth
// attachment made with useRenderBuffer is attached as a renderbuffer whatever texType says.
void rlFramebufferAttach(unsigned int fboId, unsigned int texId, int attachType, int texType,
                         int mipLevel);
bool rlFramebufferComplete(unsigned int id);
// Deletes the framebuffer only: its textures are unloaded with rlUnloadTexture.
void rlUnloadFramebuffer(unsigned int id);
// Draws go to framebuffer id until rlDisableFramebuffer, with the viewport unchanged.
void rlEnableFramebuffer(unsigned int id);
void rlDisableFramebuffer();
// The bound framebuffer's fragment outputs 0..count-1 go to its colour layers 0..count-1.
void rlActiveDrawBuffers(int count);
// Binds framebuffer id (0: the window) for reading or for drawing (FramebufferTarget) alone.
// Drawing goes to the draw binding until the next binding of either kind.
void rlBindFramebuffer(unsigned int target, unsigned int id);
// Copies the rectangle from (srcX, srcY) to (srcX1, srcY1) of the framebuffer bound for
// reading to the rectangle from (dstX, dstY) to (dstX1, dstY1) of the one bound for drawing,
// in framebuffer pixels from the bottom-left, nearest texel: the layers of bufferMask
// (RL_COLOR_BUFFER_BIT), with no blending. (raylib names the corners width and height.)
void rlBlitFramebuffer(int srcX, int srcY, int srcX1, int srcY1, int dstX, int dstY, int dstX1,
                       int dstY1, int bufferMask);
// Copies the bottom-left w x h pixels of framebuffer src (its first colour layer with colour,
// its depth with depth) to the same pixels of the target being drawn (the window, or the
// texture of BeginTextureMode), whatever scissor is set. Depth copies need the same depth
// format on both sides: every depth texture and buffer made here has the window's (24 bits of
// depth, 8 of stencil). False when the platform refused the copy; the target is then as it was.
bool rlCopyFramebuffer(unsigned int src, int w, int h, bool colour, bool depth);
// The other way: the bottom-left w x h pixels of the colour of the target being drawn into the
// first colour layer of framebuffer dst. False when the platform refused the copy.
bool rlCopyFramebufferTo(unsigned int dst, int w, int h);

// ---------------------------------------------------------------------------
// 3D camera and matrices
// ---------------------------------------------------------------------------

void BeginMode3D(Camera3D camera);
void EndMode3D();
Ray GetScreenToWorldRay(Vector2 position, Camera3D camera);
Vector2 GetWorldToScreen(Vector3 position, Camera3D camera);
RayCollision GetRayCollisionBox(Ray ray, BoundingBox box);
Matrix MatrixLookAt(Vector3 eye, Vector3 target, Vector3 up);
Matrix MatrixOrtho(double left, double right, double bottom, double top, double nearPlane,
                   double farPlane);
Matrix MatrixMultiply(Matrix left, Matrix right);
// The inverse, worked out in double precision (a view and projection's inverse takes a depth
// back to a place); a matrix with no inverse gives the identity.
Matrix MatrixInvert(Matrix m);

// ---------------------------------------------------------------------------
// Immediate batch, matrix stack and GL state
// ---------------------------------------------------------------------------

void rlPushMatrix();
void rlPopMatrix();
void rlTranslatef(float x, float y, float z);
void rlRotatef(float angle, float x, float y, float z);
void rlScalef(float x, float y, float z);
// The depth test (on in 3D mode, off outside it) and depth writes; each flushes the batch.
void rlEnableDepthTest();
void rlDisableDepthTest();
void rlEnableDepthMask();
void rlDisableDepthMask();
void rlSetCullFace(int mode);
// Blending on (the start-up state) or off: off, a draw writes its colours as they are,
// alpha included, into every layer of the target.
void rlEnableColorBlend();
void rlDisableColorBlend();
// Draws touch only the pixels of the rectangle of rlScissor (target pixels, x and y from the
// bottom-left) while the scissor test is on. BeginScissorMode is the same in top-left units.
void rlEnableScissorTest();
void rlDisableScissorTest();
void rlScissor(int x, int y, int width, int height);
void rlDrawRenderBatchActive();
void BeginBlendMode(int mode);
void EndBlendMode();
void BeginScissorMode(int x, int y, int width, int height);
void EndScissorMode();

// ---------------------------------------------------------------------------
// 3D shapes
// ---------------------------------------------------------------------------

void DrawCubeV(Vector3 position, Vector3 size, Color color);
void DrawCubeWiresV(Vector3 position, Vector3 size, Color color);
void DrawSphere(Vector3 centerPos, float radius, Color color);
void DrawSphereEx(Vector3 centerPos, float radius, int rings, int slices, Color color);
void DrawCylinderEx(Vector3 startPos, Vector3 endPos, float startRadius, float endRadius,
                    int sides, Color color);
void DrawLine3D(Vector3 startPos, Vector3 endPos, Color color);
void DrawGrid(int slices, float spacing);

// ---------------------------------------------------------------------------
// Meshes and models
// ---------------------------------------------------------------------------

Mesh GenMeshCube(float width, float height, float length);
Mesh GenMeshSphere(float radius, int rings, int slices);
Mesh GenMeshCylinder(float radius, float height, int slices);
Mesh GenMeshCone(float radius, float height, int slices);
void UploadMesh(Mesh* mesh, bool dynamic);
void UnloadMesh(Mesh mesh);
Model LoadModelFromMesh(Mesh mesh);
void UnloadModel(Model model);
void DrawMesh(Mesh mesh, Material material, Matrix transform);
void DrawModelEx(Model model, Vector3 position, Vector3 rotationAxis, float rotationAngle,
                 Vector3 scale, Color tint);
// The matrices a model draw combines now: projection, view, and the push-stack transform.
Matrix rlGetMatrixProjection();
Matrix rlGetMatrixModelview();
Matrix rlGetMatrixTransform();

// ---------------------------------------------------------------------------
// Shaders
// ---------------------------------------------------------------------------

Shader LoadShaderFromMemory(const char* vsCode, const char* fsCode);
void UnloadShader(Shader shader);
int GetShaderLocation(Shader shader, const char* uniformName);
void SetShaderValue(Shader shader, int locIndex, const void* value, int uniformType);
void SetShaderValueV(Shader shader, int locIndex, const void* value, int uniformType, int count);
void SetShaderValueMatrix(Shader shader, int locIndex, Matrix mat);
void SetShaderValueTexture(Shader shader, int locIndex, Texture2D texture);
void BeginShaderMode(Shader shader);
void EndShaderMode();

// Not a raylib call: gives every active uniform of `to` the value that the uniform of the same
// name holds in `from` (each element of an array). For programs built from variants of one
// source, so that a variant draws with the values set on the original.
void CopyShaderUniforms(Shader from, Shader to);

// Not a raylib call: CopyShaderUniforms now, and from then on every value set on `from` with
// SetShaderValue, SetShaderValueV or SetShaderValueMatrix also goes to the uniform of the
// same name in `to`, until either is unloaded. For a variant drawn in turn with the
// original many times a frame, where copying everything each time would cost too much.
void MirrorShaderUniforms(Shader from, Shader to);

// ---------------------------------------------------------------------------
// audio (block kept by the audio side of the layer)
// ---------------------------------------------------------------------------

// A Wave keeps its own copy of the encoded file bytes; the header fields describe it.
struct Wave {
  unsigned int frameCount;
  unsigned int sampleRate;
  unsigned int sampleSize;
  unsigned int channels;
  void* data;    // encoded file bytes (malloc'd copy)
  int dataSize;  // bytes in data
};

struct Sound {
  void* chunk;   // decoded sample data owned by the mixer
  int channel;   // the mixer channel this sound alone plays on
  unsigned int frameCount;
};

struct Music {
  void* music;   // mixer stream; reads from the caller's buffer
  bool looping;
  unsigned int frameCount;
};

void InitAudioDevice();
bool IsAudioDeviceReady();
void CloseAudioDevice();
Wave LoadWaveFromMemory(const char* fileType, const unsigned char* fileData, int dataSize);
void UnloadWave(Wave wave);
Sound LoadSoundFromWave(Wave wave);
void PlaySound(Sound sound);
void SetSoundVolume(Sound sound, float volume);
void UnloadSound(Sound sound);
Music LoadMusicStreamFromMemory(const char* fileType, const unsigned char* data, int dataSize);
void PlayMusicStream(Music music);
void SetMusicVolume(Music music, float volume);
void UpdateMusicStream(Music music);
void UnloadMusicStream(Music music);

// end of audio
