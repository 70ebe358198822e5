/* The program around the resources; it is never run. */
int main(void) { return 0; }
