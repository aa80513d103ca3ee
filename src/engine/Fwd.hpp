#pragma once

// Declarations of the engine's classes, for headers that only name them (references, pointers,
// handles, the parameter of a class's describe) so that they need not include their
// definitions: a game source then depends on Node.hpp or Game.hpp only when it uses them.

namespace engine {

class Button;
class ClassRegistry;
class Component;
class DrawList;
class FocusRing;
class Game;
class Input;
class Log;
class Node;
class NodeRef;
class PictureStore;
class Random;
class ScrollView;
class Sequence;
class Tween;
class TweenManager;
class WebFetch;

struct AnimationPlayer;
struct AudioSource;
struct BoxCollider;
struct CanvasScaler;
struct ClassInfo;
struct Cursor;
struct FieldInfo;
struct LineStrip;
struct OperationInfo;
struct ParticleEmitter;
struct Picture;
struct RawImage;
struct Sprite;
struct SpriteMask;
struct TextLabel;
struct UiImage;

template <class T> class Describe;
template <class T> class Handle;
using NodeHandle = Handle<Node>;

} // namespace engine
